#pragma once

#include <cstdint>

namespace tolm::flags {

// What sent a message, or is its source, by the number scripts read through
// "getsendertype" and "getsourcetype". With none, the reference number
// means nothing.
enum class message_type : std::uint32_t {
    none = 0,
    inventory = 1,
    thing = 3,
    sector = 5,
    surface = 6,
    cog = 9
};

} // namespace tolm::flags
