#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/animations/components/slide_surface.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::animations::aspects {

// Sets a sliding surface's thrust and scrolls its texture. Its per-step work comes with the surface
// animations.
class update_slide_surface_aspect : public utility::inner_join_aspect<components::slide_surface> {
public:
    update_slide_surface_aspect(utility::component_system& cs, level_model& model)
        : inner_join_aspect(cs), model(model) {}

    using inner_join_aspect::update;
    void update(utility::time, utility::entity_id, components::slide_surface&) override {}

private:
    [[maybe_unused]] level_model& model;
};

} // namespace tolm::game::world::animations::aspects
