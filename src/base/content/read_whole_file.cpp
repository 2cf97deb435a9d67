/*
 * Reads the rest of a file into memory, growing the buffer one chunk ahead of each read.
 */
#include "base/content/read_whole_file.hpp"

#include <algorithm>

namespace tolm::content {

namespace {
constexpr unsigned int chunk_size = 1u << 20;
}

std::vector<char> read_whole_file(io::read_only_file& file) {
    unsigned int const size = file.size();
    unsigned int const position = file.position();
    // A position at or past the end gives 0; a plain unsigned subtraction would wrap to a huge
    // count.
    unsigned int remaining = position < size ? size - position : 0;

    std::vector<char> buffer;
    while (remaining > 0) {
        // With 2.5 MiB left, the reads take 1, 1 and 0.5 MiB.
        unsigned int const count = std::min(remaining, chunk_size);
        std::size_t const offset = buffer.size();
        buffer.resize(offset + count);
        file.read(buffer.data() + offset, count);
        remaining -= count;
    }
    return buffer;
}

} // namespace tolm::content
