/*
 * Reads, writes and seeks over a byte vector through one shared position. A read or seek that
 * would leave the stored bytes throws before it changes anything, while a write past the end makes
 * the vector grow.
 */
#include "base/io/memory_file.hpp"
#include "base/io/exception.hpp"

#include <algorithm>
#include <cstring>

namespace tolm::io {

void memory_file::read(void* buffer, unsigned int size) {
    // Written so that it cannot wrap: position never exceeds the byte count.
    if (current_position > data.size() || size > data.size() - current_position) {
        throw file_read_exception();
    }
    // With no bytes to copy, either pointer may be null, which memcpy does not allow.
    if (size != 0) {
        std::memcpy(buffer, data.data() + current_position, size);
    }
    current_position += size;
}

void memory_file::seek(int offset) {
    // Added in 64 bits, so a negative offset cannot wrap around.
    std::int64_t const target = static_cast<std::int64_t>(current_position) + offset;
    if (target < 0 || target > static_cast<std::int64_t>(data.size())) {
        throw file_seek_exception();
    }
    current_position = static_cast<unsigned int>(target);
}

void memory_file::set_position(unsigned int offset) {
    if (offset > data.size()) {
        throw file_seek_exception();
    }
    current_position = offset;
}

void memory_file::write(void const* buffer, unsigned int size) {
    if (size == 0) {
        return;
    }
    auto const* bytes = static_cast<std::uint8_t const*>(buffer);
    // At position 8 of 10 bytes, writing 4 grows the data to 12: two bytes are overwritten and two
    // appended.
    std::size_t const end = std::size_t{current_position} + size;
    if (end > data.size()) {
        data.resize(end);
    }
    std::copy(bytes, bytes + size, data.begin() + current_position);
    current_position = static_cast<unsigned int>(end);
}

} // namespace tolm::io
