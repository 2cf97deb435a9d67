#pragma once

#include <cstdint>

namespace tolm::flags {

// One of a puppet's six modes, 0 to 5; the numbers carry no names.
enum class puppet_mode_type : std::int32_t {};

} // namespace tolm::flags
