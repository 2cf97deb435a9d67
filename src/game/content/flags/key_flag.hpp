#pragma once

#include <cstdint>

namespace tolm::flags {

// How a keyframe animation plays.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class key_flag : std::uint32_t {
    rest_on_first_frame = 0x1,
    hold_last_frame = 0x4,
    free_at_end = 0x20,
};

} // namespace tolm::flags
