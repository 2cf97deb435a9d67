#pragma once

#include <cstdint>

namespace tolm::events {

// The window lost or gained the input focus.
struct window_focus {
    static constexpr std::uint32_t type_id = 0x2a2ca5d8;

    bool has_focus = false;
};

} // namespace tolm::events
