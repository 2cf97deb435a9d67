/*
 * Connects slide_ceiling_sky components to the level model whose sky they move; the aspect itself
 * keeps no scroll state.
 */
#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/animations/components/slide_ceiling_sky.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::animations::aspects {

// Scrolls the level's ceiling sky.
class update_slide_ceiling_sky_aspect : public utility::inner_join_aspect<components::slide_ceiling_sky> {
public:
    update_slide_ceiling_sky_aspect(utility::component_system& cs, level_model& model)
        : inner_join_aspect(cs), model(model) {}

    using inner_join_aspect::update;
    // The using-declaration keeps the base's other update overloads visible, which this override
    // would otherwise hide.
    void update(utility::time const& time, utility::entity_id entity,
                components::slide_ceiling_sky& animation) override;

private:
    // A reference, so the model must outlive the aspect.
    level_model& model;
};

} // namespace tolm::game::world::animations::aspects
