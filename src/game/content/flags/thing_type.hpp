#pragma once

#include <cstdint>

namespace tolm::flags {

// The kind of a thing; 0 and 1 have no name.
enum class thing_type : std::int32_t {
    actor = 2,
    weapon = 3,
    debris = 4,
    item = 5,
    explosion = 6,
    cog = 7,
    ghost = 8,
    corpse = 9,
    player = 10,
    particle = 11,
};

} // namespace tolm::flags
