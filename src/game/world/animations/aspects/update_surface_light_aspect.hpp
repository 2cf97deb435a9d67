/*
 * Applies surface_light components to the level model's surfaces, with the progress of a fade kept
 * in its component and the resulting light in the surface.
 */
#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/animations/components/surface_light.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::animations::aspects {

// Fades a surface's extra light, then holds the end light until stopped.
class update_surface_light_aspect : public utility::inner_join_aspect<components::surface_light> {
public:
    update_surface_light_aspect(utility::component_system& cs, level_model& model)
        : inner_join_aspect(cs), model(model) {}

    using inner_join_aspect::update;
    // Called with a mutable component because each step adds to its elapsed time.
    void update(utility::time const& time, utility::entity_id entity, components::surface_light& animation) override;

private:
    // Must outlive the aspect, which holds it by reference.
    level_model& model;
};

} // namespace tolm::game::world::animations::aspects
