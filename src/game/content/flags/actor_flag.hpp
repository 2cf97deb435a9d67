#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a thing's actor flags.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class actor_flag : std::uint32_t {
    emits_light = 0x4,
};

} // namespace tolm::flags
