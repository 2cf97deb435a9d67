#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of a surface's flags; the material bits choose standing sounds.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class surface_flag : std::uint32_t {
    floor = 0x1,
    cog_linked = 0x2,
    horizon_sky = 0x200,
    ceiling_sky = 0x400,
    metal = 0x10000,
    water = 0x20000,
    puddle = 0x40000,
    earth = 0x80000,
    deep_water = 0x100000,
};

} // namespace tolm::flags
