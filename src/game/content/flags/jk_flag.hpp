#pragma once

#include <cstdint>

namespace tolm::flags {

// Game-specific bits of a thing, set by scripts (the saber's state).
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class jk_flag : std::uint32_t {
    saber_on = 0x1,
    saber_extending = 0x4,
    saber_retracting = 0x8,
    twin_saber = 0x10,
};

} // namespace tolm::flags
