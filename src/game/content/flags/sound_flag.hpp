#pragma once

#include <cstdint>

namespace tolm::flags {

// How a sound plays; sounds of a sound class always carry follow_thing.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class sound_flag : std::uint32_t {
    loop = 0x1,
    stop_with_thing = 0x8,
    follow_thing = 0x80,
    no_duplicate = 0x800,
    default_max_radius = 0x2000,
    voice = 0x10000,
};

} // namespace tolm::flags
