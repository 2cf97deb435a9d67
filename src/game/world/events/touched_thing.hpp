#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A thing touches another; sent once from each side.
struct touched_thing {
    static constexpr std::uint32_t type_id = 0xbb3688ac;

    touched_thing(utility::entity_id thing, utility::entity_id other) : thing(thing), other(other) {}

    utility::entity_id thing;
    utility::entity_id other;
};

} // namespace tolm::game::world::events
