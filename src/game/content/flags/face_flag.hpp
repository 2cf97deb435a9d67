#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a surface's face flags.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class face_flag : std::uint32_t {
    translucent = 0x2,
};

} // namespace tolm::flags
