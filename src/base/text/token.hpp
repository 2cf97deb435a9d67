#pragma once

#include "base/text/location.hpp"

#include <string>

namespace tolm::text {

enum class token_type {
    error = 0,
    end_of_file = 1,
    end_of_line = 2,
    identifier = 3,
    hex_integer = 4,
    integer = 5,
    real = 6,
    string = 7,
    punctuator = 8,
};

class token {
public:
    token_type type = token_type::error;
    std::string value;
    text::location location;

    token() = default;
    token(token_type type, std::string value, text::location location)
        : type(type), value(std::move(value)), location(location) {}

    // The value of an integer, real or hexadecimal token as int, unsigned int
    // or float; throws invalid_numeric_conversion_exception otherwise.
    template <typename T>
    T get_numeric_value() const;
};

template <>
int token::get_numeric_value<int>() const;
template <>
unsigned int token::get_numeric_value<unsigned int>() const;
template <>
float token::get_numeric_value<float>() const;

} // namespace tolm::text
