#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/animations/components/slide_surface.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::animations::aspects {

// Sets a sliding surface's thrust and scrolls its texture; takes the thrust
// away when the slide is stopped (the texture stays where it is).
class update_slide_surface_aspect : public utility::inner_join_aspect<components::slide_surface> {
public:
    // Registers the stop_animation handler on the system's bus.
    update_slide_surface_aspect(utility::component_system& cs, level_model& model);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id entity, components::slide_surface& slide) override;

private:
    level_model& model;
};

} // namespace tolm::game::world::animations::aspects
