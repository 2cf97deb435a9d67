#pragma once

#include <cstdint>

namespace tolm::flags {

// A weapon auto-selection request, as the inventory passes it.
enum class autoselect_mode : std::int32_t {};

} // namespace tolm::flags
