#pragma once

#include "base/io/read_only_file.hpp"

#include <bit>
#include <cstdint>

namespace tolm::content::loaders {

// Little-endian fields of the binary formats, from a buffer or from a file.

inline std::uint16_t get_u16(unsigned char const* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t get_u32(unsigned char const* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

inline std::int32_t get_i32(unsigned char const* bytes) {
    return static_cast<std::int32_t>(get_u32(bytes));
}

inline float get_f32(unsigned char const* bytes) {
    return std::bit_cast<float>(get_u32(bytes));
}

inline std::uint16_t read_u16(io::read_only_file& file) {
    unsigned char bytes[2];
    file.read(bytes, sizeof bytes);
    return get_u16(bytes);
}

inline std::uint32_t read_u32(io::read_only_file& file) {
    unsigned char bytes[4];
    file.read(bytes, sizeof bytes);
    return get_u32(bytes);
}

// The bytes between the file's position and its end.
inline std::uint64_t bytes_left(io::read_only_file& file) {
    std::uint64_t const size = file.size();
    std::uint64_t const position = file.position();
    return position < size ? size - position : 0;
}

} // namespace tolm::content::loaders
