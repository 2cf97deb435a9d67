#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world::aspects {

// Turns script-driven actors toward the look direction (AI mode bit 0x8)
// and thrusts them toward the move target (bit 0x1) that the AI verbs set;
// a killed actor stops and is no longer steered.
class actor_controller_aspect : public utility::inner_join_aspect<components::actor, components::thing> {
public:
    explicit actor_controller_aspect(utility::component_system& cs);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id id, components::actor&,
                components::thing& thing) override;
};

} // namespace tolm::game::world::aspects
