/*
 * Maps messages to code addresses, with get and set sharing one bounds check before they touch the
 * array.
 */
#include "cog/vm/jump_table.hpp"

#include "cog/vm/exception.hpp"

namespace tolm::cog::vm {

namespace {

std::size_t checked_index(message_id message) {
    // A negative number would wrap to a huge index and fail too.
    auto const index = static_cast<std::size_t>(message);
    if (index >= jump_table::size) {
        throw jump_table_index_exception();
    }
    return index;
}

} // namespace

std::uint32_t jump_table::get(message_id message) const {
    return addresses[checked_index(message)];
}

void jump_table::set(message_id message, std::uint32_t address) {
    addresses[checked_index(message)] = address;
}

} // namespace tolm::cog::vm
