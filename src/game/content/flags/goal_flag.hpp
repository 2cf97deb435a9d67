#pragma once

#include <cstdint>

namespace tolm::flags {

// Bits of an inventory bin's goal flags.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class goal_flag : std::uint32_t {};

} // namespace tolm::flags
