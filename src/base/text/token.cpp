/*
 * Converts a token's text to int, unsigned int or float through parse_number, parsing it anew on
 * each call because tokens store no number.
 */
#include "base/text/token.hpp"
#include "base/text/number.hpp"

namespace tolm::text {

template <>
int token::get_numeric_value<int>() const {
    return parse_number<int>(type, value);
}

template <>
unsigned int token::get_numeric_value<unsigned int>() const {
    return parse_number<unsigned int>(type, value);
}

template <>
float token::get_numeric_value<float>() const {
    return parse_number<float>(type, value);
}

} // namespace tolm::text
