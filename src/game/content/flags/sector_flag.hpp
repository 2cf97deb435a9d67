#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a sector's flags.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class sector_flag : std::uint32_t {
    cog_linked = 0x4,
};

} // namespace tolm::flags
