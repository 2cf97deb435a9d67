#pragma once

#include <cstdint>
#include <string>

namespace tolm::events {

// A line of text for the user.
struct print {
    static constexpr std::uint32_t type_id = 0x0606c838;

    std::string text;
};

} // namespace tolm::events
