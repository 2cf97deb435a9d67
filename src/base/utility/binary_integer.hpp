#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"

#include <cstdint>

namespace tolm::utility {

// Writes a 32-bit integer as its four little-endian bytes.
inline void write_uint32(io::binary_output_stream& stream, std::uint32_t value) {
    unsigned char const bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    stream.write_bytes(bytes, sizeof bytes);
}

// Reads a 32-bit integer from its four little-endian bytes.
inline std::uint32_t read_uint32(io::binary_input_stream& stream) {
    unsigned char bytes[4];
    stream.read_bytes(bytes, sizeof bytes);
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) | (std::uint32_t(bytes[2]) << 16) |
           (std::uint32_t(bytes[3]) << 24);
}

} // namespace tolm::utility
