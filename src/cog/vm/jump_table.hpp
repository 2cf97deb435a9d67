#pragma once

#include "cog/message_id.hpp"

#include <array>
#include <cstdint>

namespace tolm::cog::vm {

// The code address of each message's handler, by message number; 0 (the
// `ret` at the start of every script) where a script has no handler.
class jump_table {
public:
    static constexpr std::size_t size = 64;

    // Both throw jump_table_index_exception for a number at or beyond size.
    std::uint32_t get(message_id message) const;
    void set(message_id message, std::uint32_t address);

private:
    std::array<std::uint32_t, size> addresses{};
};

} // namespace tolm::cog::vm
