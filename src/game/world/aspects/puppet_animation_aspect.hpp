#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Plays a thing's puppet animations by how it moves. Its behaviour comes with the controllers.
class puppet_animation_aspect
    : public utility::inner_join_aspect<components::puppet_animations, components::thing> {
public:
    puppet_animation_aspect(utility::component_system& cs, level_presenter& presenter)
        : inner_join_aspect(cs), presenter(presenter) {}

    using inner_join_aspect::update;
    void update(utility::time, utility::entity_id, components::puppet_animations&,
                components::thing&) override {}

private:
    [[maybe_unused]] level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
