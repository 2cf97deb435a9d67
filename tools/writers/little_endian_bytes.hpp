/*
 * Splits integers into bytes by shifting, so the result is the same whatever the byte order of the
 * host.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace tolm::writers {

// Appends little-endian fields to a byte string.

inline void put_u16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        // 0x12345678 becomes 78 56 34 12.
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

inline void put_i32(std::string& out, std::int32_t value) {
    put_u32(out, static_cast<std::uint32_t>(value));
}

inline void put_f32(std::string& out, float value) {
    // Keeps the float's bit pattern: 1.0f goes out as 00 00 80 3F.
    put_u32(out, std::bit_cast<std::uint32_t>(value));
}

} // namespace tolm::writers
