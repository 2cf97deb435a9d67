#pragma once

#include <cstdint>

namespace tolm::events {

// The application ends: the exit was not cancelled.
struct terminated {
    static constexpr std::uint32_t type_id = 0xdd3a41c9;
};

} // namespace tolm::events
