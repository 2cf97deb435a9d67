#pragma once

#include <cstdint>

namespace tolm::events {

// Asks the application to end.
struct exit {
    static constexpr std::uint32_t type_id = 0xeaee74c1;
};

} // namespace tolm::events
