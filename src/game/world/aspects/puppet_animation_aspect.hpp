#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/content/flags/puppet_submode_type.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::keys {
struct key_state;
}

namespace tolm::game::world::aspects {

// Animates things whose template names a puppet: one long-lived walk key per
// thing, switched every step between the submodes of the puppet's mode by
// how the thing moves (stand, walk, run, walkback, strafe, turn, crouch,
// drop); the rising or leap submode on a jump; land and death keys of their
// own; the puppet mode by the armed mode and the sector.
class puppet_animation_aspect
    : public utility::inner_join_aspect<components::puppet_animations, components::thing> {
public:
    puppet_animation_aspect(utility::component_system& cs, level_presenter& presenter);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id id, components::puppet_animations& component,
                components::thing& thing) override;

    // The walk submode of a thing that stands on or is attached to something.
    void update_standing_animation(components::thing& thing, components::puppet_animations& component);
    // Switches the walk key to a submode of the current mode.
    void set_walk_animation(components::thing& thing, components::puppet_animations& component,
                            flags::puppet_submode_type submode, float speed);
    void set_walk_animation_speed(components::puppet_animations& component, float speed);
    bool is_walk_animation_mode(components::puppet_animations& component, flags::puppet_submode_type submode);

private:
    // The walk key, or null; a walk key that has ended some other way (a
    // script's stopkey) is dropped here, so that its id, whose slot may play
    // a newer key, is never used again.
    keys::key_state* find_walk_key(components::puppet_animations& component);

    template <typename F>
    void each_puppet(utility::entity_id thing, F f);

    level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
