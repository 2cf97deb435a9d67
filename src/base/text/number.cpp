#include "base/text/number.hpp"
#include "base/text/exception.hpp"

#include <charconv>

namespace tolm::text {

namespace {

// The value of a hexadecimal digit, or 16 for any other byte.
unsigned hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return unsigned(c - '0');
    }
    char const lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? unsigned(lower - 'a' + 10) : 16;
}

// Reads the leading integer of text; hexadecimal text may carry "0x". Only
// a value that fits T is accepted, so "-1" is refused as unsigned.
template <typename T>
T parse_integer(std::string_view text, bool hex) {
    char const* p = text.data();
    char const* const last = p + text.size();
    bool const negative = p != last && *p == '-';
    if (negative) {
        ++p;
    }
    if (hex && last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
    }
    // At least one digit, and no more than 64 bits hold.
    char const* const first = p;
    std::uint64_t magnitude = 0;
    if (hex) {
        for (unsigned d; p != last && (d = hex_digit_value(*p)) < 16; ++p) {
            if (magnitude >> 60 != 0) {
                throw invalid_numeric_conversion_exception();
            }
            magnitude = magnitude << 4 | d;
        }
    } else {
        // Nineteen digits never overflow; more are added with a check.
        char const* const unchecked = last - p > 19 ? p + 19 : last;
        for (unsigned d; p != unchecked && (d = unsigned(*p - '0')) < 10; ++p) {
            magnitude = magnitude * 10 + d;
        }
        for (unsigned d; p != last && (d = unsigned(*p - '0')) < 10; ++p) {
            if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
                __builtin_add_overflow(magnitude, d, &magnitude)) {
                throw invalid_numeric_conversion_exception();
            }
        }
    }
    if (p == first) {
        throw invalid_numeric_conversion_exception();
    }
    return fit_integer<T>(negative, magnitude);
}

// The value of the whole text when it is a plain decimal that exact_float
// decides.
bool parse_short_decimal(std::string_view text, float& value) {
    char const* p = text.data();
    char const* const last = p + text.size();
    decimal_digits d;
    d.negative = p != last && *p == '-';
    if (d.negative) {
        ++p;
    }
    char const* const first = p;
    for (unsigned digit; p != last && (digit = unsigned(*p - '0')) < 10; ++p) {
        d.digits = d.digits * 10 + digit;
    }
    d.count = static_cast<std::size_t>(p - first);
    if (d.count != 0 && p != last && *p == '.') {
        char const* const point = ++p;
        for (unsigned digit; p != last && (digit = unsigned(*p - '0')) < 10; ++p) {
            d.digits = d.digits * 10 + digit;
        }
        d.fraction = static_cast<std::size_t>(p - point);
        if (d.fraction == 0) {
            return false;
        }
        d.count += d.fraction;
    }
    return p == last && d.count != 0 && exact_float(d, value);
}

// Reads the leading decimal number of text. Overflow is refused; underflow
// gives the nearest float, as a stream extraction would.
float parse_float(std::string_view text) {
    char const* const first = text.data();
    char const* const last = first + text.size();
    float value = 0.0f;
    if (parse_short_decimal(text, value)) {
        return value;
    }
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
    if (text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos) {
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
int parse_number<int>(token_type type, std::string_view text) {
    check_numeric(type);
    return parse_integer<int>(text, type == token_type::hex_integer);
}

template <>
unsigned int parse_number<unsigned int>(token_type type, std::string_view text) {
    check_numeric(type);
    return parse_integer<unsigned int>(text, type == token_type::hex_integer);
}

template <>
float parse_number<float>(token_type type, std::string_view text) {
    check_numeric(type);
    return parse_float(text);
}

} // namespace tolm::text
