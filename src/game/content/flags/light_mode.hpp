#pragma once

#include <cstdint>

namespace tolm::flags {

// How a sprite is lit, by the number stored in the data.
enum class light_mode : std::uint32_t {};

} // namespace tolm::flags
