#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A falling character came to stand on something.
struct landed {
    static constexpr std::uint32_t type_id = 0x087a84f9;

    explicit landed(utility::entity_id thing) : thing(thing) {}

    utility::entity_id thing;
};

} // namespace tolm::game::world::events
