#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// Damage took an actor's or the player's health to 0 or below.
struct killed {
    static constexpr std::uint32_t type_id = 0x1d2ab2bc;

    killed(utility::entity_id thing, utility::entity_id killer) : thing(thing), killer(killer) {}

    utility::entity_id thing;
    utility::entity_id killer;
};

} // namespace tolm::game::world::events
