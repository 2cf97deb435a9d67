#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a thing's AI mode.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class ai_mode_flag : std::uint32_t {
    move_toward_target = 0x1,
    turn_toward_look = 0x8,
};

} // namespace tolm::flags
