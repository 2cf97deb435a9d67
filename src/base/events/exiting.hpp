#pragma once

#include <cstdint>

namespace tolm::events {

// The application is about to end; a handler may cancel it.
struct exiting {
    static constexpr std::uint32_t type_id = 0x0a329346;

    // Set by a handler to keep the application running.
    bool cancel = false;
};

} // namespace tolm::events
