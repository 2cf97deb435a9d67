#pragma once

#include <cstdint>

namespace tolm::flags {

// How a thing is attached.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class attach_flag : std::uint32_t {
    surface = 0x1,
    thing = 0x2,
    thing_by_verb = 0x4,
};

} // namespace tolm::flags
