#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/sounds/components/thing_sound.hpp"

namespace tolm::game::world::sounds::aspects {

// Moves the sounds that follow a thing to the thing's position, once per
// step, before the sound aspect attenuates them.
class thing_sound_aspect
    : public utility::inner_join_aspect<components::thing_sound, world::components::thing> {
public:
    explicit thing_sound_aspect(utility::component_system& cs) : inner_join_aspect(cs) {}

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id entity, components::thing_sound& follower,
                world::components::thing& thing) override;
};

} // namespace tolm::game::world::sounds::aspects
