/*
 * Adds each slide's step to the one sky offset in the model's header, so slides running together
 * sum and the component keeps no position.
 */
#include "game/world/animations/aspects/update_slide_ceiling_sky_aspect.hpp"

#include "game/world/level_model.hpp"

namespace tolm::game::world::animations::aspects {

void update_slide_ceiling_sky_aspect::update(utility::time const& time, utility::entity_id,
                                             components::slide_ceiling_sky& slide) {
    auto const f = static_cast<float>(time.get_elapsed_seconds() * 0.1);
    model.header.ceiling_sky_offset += slide.speed * f;
}

} // namespace tolm::game::world::animations::aspects
