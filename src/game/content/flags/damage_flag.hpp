#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of the kind of a damage.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class damage_flag : std::uint32_t {};

} // namespace tolm::flags
