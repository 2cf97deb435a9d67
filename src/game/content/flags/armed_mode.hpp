#pragma once

#include <cstdint>

namespace tolm::flags {

// A thing's armed mode, as scripts pass it.
enum class armed_mode : std::int32_t {};

} // namespace tolm::flags
