/*
 * Keeps both ends of the binary streams in memory, so a test can inspect the bytes written or feed
 * a reader chosen ones.
 */
#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"
#include "base/io/exception.hpp"

#include <cstddef>
#include <vector>

namespace tolm::test {

// Collects what values serialize, byte by byte.
class memory_binary_output_stream : public io::binary_output_stream {
public:
    void write_bytes(unsigned char const* source, std::size_t count) override {
        bytes.insert(bytes.end(), source, source + count);
    }

    std::vector<unsigned char> bytes;
};

// Serves fixed bytes; reading past the end throws file_read_exception.
class memory_binary_input_stream : public io::binary_input_stream {
public:
    explicit memory_binary_input_stream(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

    void read_bytes(unsigned char* destination, std::size_t count) override {
        // Position never passes the size, so the subtraction cannot wrap, whereas position + count
        // could. With 8 bytes and position 6, asking for 3 throws before anything is copied,
        // leaving position and destination unchanged.
        if (count > bytes.size() - position) {
            throw io::file_read_exception();
        }
        for (std::size_t i = 0; i < count; ++i) {
            destination[i] = bytes[position++];
        }
    }

    std::size_t remaining() const { return bytes.size() - position; }

private:
    std::vector<unsigned char> bytes;
    std::size_t position = 0;
};

} // namespace tolm::test
