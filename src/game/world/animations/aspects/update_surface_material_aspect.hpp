/*
 * Applies surface_material components to the level model's surfaces: the component keeps the
 * unspent time, the surface keeps the current cel.
 */
#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/animations/components/surface_material.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::animations::aspects {

// Steps a surface's material through its cels.
class update_surface_material_aspect : public utility::inner_join_aspect<components::surface_material> {
public:
    update_surface_material_aspect(utility::component_system& cs, level_model& model)
        : inner_join_aspect(cs), model(model) {}

    using inner_join_aspect::update;
    // Takes the component by mutable reference, since whole frames are subtracted from its elapsed
    // time as cels advance.
    void update(utility::time const& time, utility::entity_id entity,
                components::surface_material& animation) override;

private:
    // Must outlive the aspect, which holds it by reference.
    level_model& model;
};

} // namespace tolm::game::world::animations::aspects
