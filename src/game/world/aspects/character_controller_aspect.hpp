#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Walks, jumps, lands and crouches the player and actors. Its behaviour comes with the controllers.
class character_controller_aspect
    : public utility::inner_join_aspect<components::character, components::thing> {
public:
    character_controller_aspect(utility::component_system& cs, level_presenter& presenter)
        : inner_join_aspect(cs), presenter(presenter) {}

    using inner_join_aspect::update;
    void update(utility::time, utility::entity_id, components::character&, components::thing&) override {}

private:
    [[maybe_unused]] level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
