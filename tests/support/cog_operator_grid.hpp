#pragma once

// The operands and operators of the COG operator grid: every operator over
// every pair of operand kinds, each operand a constant expression in COG
// source. The compiler folds the grid at compile time; running the same
// expressions in the virtual machine must give bit-identical values.
namespace tolm::testing::cog_operator_grid {

// Integers, floats (with signed zero, infinity and NaN), booleans, strings
// and vectors. Void has no constant form.
inline char const* const operands[] = {
    "0",           "1",        "-1",       "3",    "-7",      "7",       "2147483647", "(-2147483647 - 1)",
    "65535",       "0.0",      "-0.0",     "2.5",  "-2.5",    "7.9",     "1e30",       "(1.0 / 0.0)",
    "(0.0 / 0.0)", "(1 == 1)", "(1 == 0)", "\"\"", "\"abc\"", "'0 0 0'", "'1 -2 3.5'",
};

inline char const* const infix_operators[] = {"+",  "-",  "*",  "/", "%", ">", ">=", "<",
                                              "<=", "==", "!=", "&", "|", "^", "&&", "||"};

inline char const* const unary_operators[] = {"+", "-", "!"};

} // namespace tolm::testing::cog_operator_grid
