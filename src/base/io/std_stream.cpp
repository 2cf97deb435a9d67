/*
 * Passes raw bytes through the C streams stdin and stdout.
 */
#include "base/io/std_stream.hpp"
#include "base/io/exception.hpp"

#include <cstdio>

namespace tolm::io {

void std_input_stream::read(void* buffer, unsigned int size) {
    // Reads one item of size bytes; fread returns 0 for a zero size, which is no failure.
    if (std::fread(buffer, size, 1U, stdin) != 1U && size != 0) {
        throw file_read_exception();
    }
}

bool std_input_stream::at_end() {
    return std::feof(stdin) != 0;
}

std_output_stream::~std_output_stream() {
    std::fflush(stdout);
}

void std_output_stream::write(void const* buffer, unsigned int size) {
    std::fwrite(buffer, 1U, size, stdout);
}

} // namespace tolm::io
