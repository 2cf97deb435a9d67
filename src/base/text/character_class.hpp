#pragma once

#include <array>
#include <string_view>

namespace tolm::text {

// Character classes of the "C" locale for 7-bit characters; a byte of 128 or
// more belongs to no class.

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool is_alpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_xdigit(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

constexpr bool is_alnum(char c) {
    return is_alpha(c) || is_digit(c);
}

// Printable, neither a letter, a digit nor a space.
constexpr bool is_punct(char c) {
    return c > ' ' && c < 127 && !is_alnum(c);
}

// A to Z lowered, every other byte kept.
constexpr char to_lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal but for the case of the letters A to Z.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (to_lower_ascii(a[i]) != to_lower_ascii(b[i])) {
            return false;
        }
    }
    return true;
}

// The classes above as bits of one table entry per byte, for scanners that
// classify a character with one load.
enum character_class_bit : unsigned char {
    space_bit = 1,
    alpha_bit = 2,
    digit_bit = 4,
    xdigit_bit = 8,
    punct_bit = 16,
    word_bit = 32, // a letter, a digit or an underscore
};

inline constexpr std::array<unsigned char, 256> character_classes = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned int byte = 0; byte < 256; ++byte) {
        char const c = static_cast<char>(byte);
        table[byte] = static_cast<unsigned char>(
            (is_space(c) ? space_bit : 0) | (is_alpha(c) ? alpha_bit : 0) | (is_digit(c) ? digit_bit : 0) |
            (is_xdigit(c) ? xdigit_bit : 0) | (is_punct(c) ? punct_bit : 0) |
            (is_alnum(c) || c == '_' ? word_bit : 0));
    }
    return table;
}();

constexpr bool has_class(char c, unsigned char bits) {
    return (character_classes[static_cast<unsigned char>(c)] & bits) != 0;
}

} // namespace tolm::text
