#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a surface animation's flags: where the cels restart.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class anim_flag : std::uint32_t {
    restart_at_cel_1 = 0x2,
    restart_at_cel_2 = 0x4,
};

} // namespace tolm::flags
