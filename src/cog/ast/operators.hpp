/*
 * Gives unary and infix operators two separate numberings, both counting from 0, so a stored
 * number identifies an operator only together with its enum type.
 */
#pragma once

#include <cstdint>

namespace tolm::cog::ast {

enum class unary_operator : std::uint32_t { plus = 0, minus = 1, logical_not = 2 };

enum class infix_operator : std::uint32_t {
    addition = 0,
    subtraction = 1,
    multiplication = 2,
    division = 3,
    modulo = 4,
    greater = 5,
    greater_equal = 6,
    less = 7,
    less_equal = 8,
    equal = 9,
    not_equal = 10,
    bitwise_and = 11,
    bitwise_or = 12,
    bitwise_xor = 13,
    logical_and = 14,
    logical_or = 15
};

} // namespace tolm::cog::ast
