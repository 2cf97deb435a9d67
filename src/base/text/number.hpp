#pragma once

#include "base/text/exception.hpp"
#include "base/text/token.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

namespace tolm::text {

// The numeric value of the text of a token of the type as int, unsigned int
// or float: the leading number of the text, by the rules of
// token::get_numeric_value, which it serves. Throws
// invalid_numeric_conversion_exception.
template <typename T>
T parse_number(token_type type, std::string_view text);

template <>
int parse_number<int>(token_type type, std::string_view text);
template <>
unsigned int parse_number<unsigned int>(token_type type, std::string_view text);
template <>
float parse_number<float>(token_type type, std::string_view text);

// The fast paths of parse_number, for scanners that read a number's digits
// as they go.

// A plain decimal (digits, perhaps a point and digits): its digits, those
// after the point included, as one integer (exact while there are at most
// 19), the number of digits and of those after the point, and its sign.
struct decimal_digits {
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t fraction = 0;
    bool negative = false;
};

// The decimal's float value when its digits and the power of ten that
// scales them are both exact floats (at most 24 bits of digits, at most 10
// after the point): their quotient is then the correctly rounded value, as
// the general parse gives it. Zeros that end the fraction are dropped first,
// since they change no value (8000.000000 is 8000). False otherwise.
inline bool exact_float(decimal_digits const& d, float& value) {
    static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::uint64_t most = std::uint64_t{1} << 24;
    if (d.count > 19) {
        return false;
    }
    std::uint64_t digits = d.digits;
    std::size_t fraction = d.fraction;
    while ((digits > most || fraction >= std::size(powers)) && fraction != 0 && digits % 10 == 0) {
        digits /= 10;
        --fraction;
    }
    if (digits > most || fraction >= std::size(powers)) {
        return false;
    }
    float const magnitude = static_cast<float>(digits) / powers[fraction];
    value = d.negative ? -magnitude : magnitude;
    return true;
}

// The integer as T; one that does not fit is refused, so minus one is
// refused as unsigned.
template <typename T>
T fit_integer(bool negative, std::uint64_t magnitude) {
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

} // namespace tolm::text
