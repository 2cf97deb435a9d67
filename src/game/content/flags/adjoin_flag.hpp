#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of an adjoin's flags.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class adjoin_flag : std::uint32_t {
    visible = 0x1,
    passable = 0x2,
    blocks_actors = 0x8,
    blocks_player = 0x10,
};

} // namespace tolm::flags
