#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a thing's flags.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class thing_flag : std::uint32_t {
    hidden = 0x10,
    can_be_stood_on = 0x40,
    sighted = 0x200,
    cog_linked = 0x400,
    metal = 0x400000,
    earth = 0x800000,
};

} // namespace tolm::flags
