#include "base/text/token.hpp"
#include "base/text/exception.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

namespace tolm::text {

namespace {

// Reads the leading integer of text; hexadecimal text may carry "0x". Only
// a value that fits T is accepted, so "-1" is refused as unsigned.
template <typename T>
T parse_integer(std::string const& text, bool hex) {
    char const* first = text.data();
    char const* const last = first + text.size();
    bool const negative = first != last && *first == '-';
    if (negative) {
        ++first;
    }
    int base = 10;
    if (hex) {
        base = 16;
        if (last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
            first += 2;
        }
    }
    std::uint64_t magnitude = 0;
    auto const result = std::from_chars(first, last, magnitude, base);
    if (result.ec != std::errc()) {
        throw invalid_numeric_conversion_exception();
    }
    if (negative) {
        std::uint64_t const limit =
            std::numeric_limits<T>::is_signed ? std::uint64_t{1} << (std::numeric_limits<T>::digits) : 0;
        if (magnitude > limit) {
            throw invalid_numeric_conversion_exception();
        }
        return static_cast<T>(-static_cast<std::int64_t>(magnitude));
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        throw invalid_numeric_conversion_exception();
    }
    return static_cast<T>(magnitude);
}

// Reads the leading decimal number of text. Overflow is refused; underflow
// gives the nearest float, as a stream extraction would.
float parse_float(std::string const& text) {
    char const* const first = text.data();
    char const* const last = first + text.size();
    float value = 0.0f;
    auto const result = std::from_chars(first, last, value);
    // An exponent mark without digits after the number makes a stream
    // extraction fail, not stop before it.
    if (result.ptr != last && (*result.ptr == 'e' || *result.ptr == 'E')) {
        throw invalid_numeric_conversion_exception();
    }
    if (result.ec == std::errc()) {
        return value;
    }
    if (result.ec != std::errc::result_out_of_range) {
        throw invalid_numeric_conversion_exception();
    }
    double wide = 0.0;
    auto const wide_result = std::from_chars(first, last, wide);
    if (wide_result.ec == std::errc()) {
        if (wide > std::numeric_limits<float>::max() || wide < -std::numeric_limits<float>::max()) {
            throw invalid_numeric_conversion_exception();
        }
        return static_cast<float>(wide);
    }
    // Out of range even as a double: an underflow has a negative exponent and
    // gives a zero of the number's sign.
    if (text.find("e-") != std::string::npos || text.find("E-") != std::string::npos) {
        return first != last && *first == '-' ? -0.0f : 0.0f;
    }
    throw invalid_numeric_conversion_exception();
}

void check_numeric(token_type type) {
    if (type != token_type::integer && type != token_type::real && type != token_type::hex_integer) {
        throw invalid_numeric_conversion_exception();
    }
}

} // namespace

template <>
int token::get_numeric_value<int>() const {
    check_numeric(type);
    return parse_integer<int>(value, type == token_type::hex_integer);
}

template <>
unsigned int token::get_numeric_value<unsigned int>() const {
    check_numeric(type);
    return parse_integer<unsigned int>(value, type == token_type::hex_integer);
}

template <>
float token::get_numeric_value<float>() const {
    check_numeric(type);
    return parse_float(value);
}

} // namespace tolm::text
