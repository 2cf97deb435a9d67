#pragma once

#include <cstdint>

namespace tolm::flags {

// How a thing moves.
enum class move_type : std::int32_t {
    none = 0,
    physics = 1,
    path = 2,
};

} // namespace tolm::flags
