#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/sounds/components/thing_sound.hpp"

namespace tolm::game::world::sounds::aspects {

// Moves the sounds that follow a thing with it. Its per-step work comes
// with the sound presenter.
class thing_sound_aspect
    : public utility::inner_join_aspect<components::thing_sound, world::components::thing> {
public:
    explicit thing_sound_aspect(utility::component_system& cs) : inner_join_aspect(cs) {}

    using inner_join_aspect::update;
    void update(utility::time, utility::entity_id, components::thing_sound&,
                world::components::thing&) override {}
};

} // namespace tolm::game::world::sounds::aspects
