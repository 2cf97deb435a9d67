#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A character left the ground by jumping.
struct jumped {
    static constexpr std::uint32_t type_id = 0xe4846088;

    explicit jumped(utility::entity_id thing) : thing(thing) {}

    utility::entity_id thing;
};

} // namespace tolm::game::world::events
