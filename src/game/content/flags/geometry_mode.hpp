#pragma once

#include <cstdint>

namespace tolm::flags {

// How a surface, face or sprite is drawn, by the number stored in the data.
enum class geometry_mode : std::uint32_t {};

} // namespace tolm::flags
