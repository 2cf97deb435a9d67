#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A moving thing touches a surface.
struct touched_surface {
    static constexpr std::uint32_t type_id = 0x2c6144e5;

    touched_surface(utility::entity_id thing, int surface) : thing(thing), surface(surface) {}

    utility::entity_id thing;
    int surface;
};

} // namespace tolm::game::world::events
