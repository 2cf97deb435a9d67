#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world::aspects {

// Steers actors toward their AI targets. Its behaviour comes with the controllers.
class actor_controller_aspect : public utility::inner_join_aspect<components::actor, components::thing> {
public:
    explicit actor_controller_aspect(utility::component_system& cs) : inner_join_aspect(cs) {}

    using inner_join_aspect::update;
    void update(utility::time, utility::entity_id, components::actor&, components::thing&) override {}
};

} // namespace tolm::game::world::aspects
