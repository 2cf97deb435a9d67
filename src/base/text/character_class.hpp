#pragma once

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

} // namespace tolm::text
