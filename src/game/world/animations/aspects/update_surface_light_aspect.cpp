#include "game/world/animations/aspects/update_surface_light_aspect.hpp"

#include "game/world/level_model.hpp"

#include <algorithm>

namespace tolm::game::world::animations::aspects {

void update_surface_light_aspect::update(utility::time const& time, utility::entity_id,
                                         components::surface_light& fade) {
    fade.elapsed += static_cast<float>(time.get_elapsed_seconds());
    world::surface* const surface = model.find_surface(fade.surface);
    if (surface == nullptr) {
        return;
    }
    // Once the time is up the end light; so is a fade of no (or negative)
    // time, even on a step of no elapsed time, which would divide 0 by 0.
    if (!(fade.elapsed < fade.change_time)) {
        surface->extra_light = fade.end_light;
        return;
    }
    float const x = std::max(fade.elapsed, 0.0f) / fade.change_time;
    surface->extra_light = fade.start_light * (1.0f - x) + fade.end_light * x;
}

} // namespace tolm::game::world::animations::aspects
