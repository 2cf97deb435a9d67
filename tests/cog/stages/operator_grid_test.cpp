/*
 * Folds operators over a grid of constant operands and compares the results with a second
 * statement of the value rules written here. The tests build script text from the grid,
 * folded_values compiles it up to folding and reads one value per assignment, and expected_infix
 * or expected_unary computes the counterpart from the folded operands. Both sides go through image
 * and are compared as text. Results are matched by position, so the loops that build the script
 * and those that check it must run in the same order.
 */
#include "../compile_fixture.hpp"
#include "support/cog_operator_grid.hpp"

#include "cog/ast/ast.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace grid = tolm::testing::cog_operator_grid;
using tolm::cog::vm::type;
using tolm::cog::vm::value;

namespace {

// The folded values of the assignments "x = ...;" of a code section, in
// order. String values live as long as the result.
std::vector<value> folded_values(std::string const& code, tolm::cog::testing::staged_compile& result) {
    // Stopping after folding leaves the constants in the tree, where they can be read as values
    // rather than as listing text.
    tolm::cog::testing::run_stages(tolm::cog::testing::cog_file(code, "int x\n"), result,
                                   tolm::cog::testing::last_stage::folding);
    EXPECT_EQ(result.report.get_error_count(), 0u) << tolm::cog::testing::diagnostics_of(result.report);
    std::vector<value> values;
    // The empty result then fails the size check in the calling test.
    if (result.unit == nullptr) {
        return values;
    }
    for (auto* s : *result.unit->code) {
        auto* const e = dynamic_cast<tolm::cog::ast::expression_statement*>(s);
        auto* const a = e ? dynamic_cast<tolm::cog::ast::assignment_expression*>(e->expr) : nullptr;
        auto* const c = a ? dynamic_cast<tolm::cog::ast::constant_value_expression*>(a->value) : nullptr;
        EXPECT_NE(c, nullptr) << "an assignment that did not fold";
        // An assignment that did not fold still gets an entry, so the values after it keep their
        // positions.
        values.push_back(c ? c->value : value());
    }
    return values;
}

// The rules of script values, written out independently of the value type's
// operators. Conversions are the value's own; integer arithmetic wraps, an
// integer division or remainder by zero gives 0, and the smallest integer
// divided by -1 gives itself with remainder 0.
bool is(value const& v, type t) {
    return v.get_type() == t;
}

int to_int(value const& v) {
    return static_cast<int>(v);
}
float to_float(value const& v) {
    return static_cast<float>(v);
}
bool truth(value const& v) {
    return static_cast<bool>(v);
}

// Keeps the low 32 bits: 2147483647 + 1 is 2147483648 in 64 bits and comes back as -2147483648.
// Callers compute in 64 bits because overflow of a plain int is undefined.
int wrapped(std::int64_t v) {
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

// One floating operand makes arithmetic and comparisons floating; otherwise both sides count as
// integers, so true + true is 2. An operator not named in a branch ends at the last return and is
// treated as ||, so a new one in the grid needs its own branch.
value expected_infix(std::string const& op, value const& l, value const& r) {
    bool const floats = is(l, type::floating) || is(r, type::floating);
    int const a = to_int(l);
    int const b = to_int(r);
    float const fa = to_float(l);
    float const fb = to_float(r);

    if (op == "+") {
        return floats ? value(fa + fb) : value(wrapped(std::int64_t(a) + b));
    }
    if (op == "-") {
        return floats ? value(fa - fb) : value(wrapped(std::int64_t(a) - b));
    }
    if (op == "*") {
        return floats ? value(fa * fb) : value(wrapped(std::int64_t(a) * b));
    }
    if (op == "/") {
        if (floats) {
            // No check for zero: floating division gives an infinity or NaN.
            return value(fa / fb);
        }
        // In 64 bits the smallest integer divided by -1 is 2147483648, which wraps back to the
        // smallest integer.
        return value(b == 0 ? 0 : wrapped(std::int64_t(a) / b));
    }
    if (op == "%") {
        // The remainder is an integer even for floats: 7.5 % 2 becomes 7 % 2, which is 1. The sign
        // follows the left operand, so -7 % 3 is -1.
        return value(b == 0 ? 0 : static_cast<int>(std::int64_t(a) % b));
    }
    if (op == "&") {
        return value(a & b);
    }
    if (op == "|") {
        return value(a | b);
    }
    if (op == "^") {
        return value(a ^ b);
    }
    if (op == ">") {
        return value(floats ? fa > fb : a > b);
    }
    if (op == ">=") {
        return value(floats ? fa >= fb : a >= b);
    }
    if (op == "<") {
        return value(floats ? fa < fb : a < b);
    }
    if (op == "<=") {
        return value(floats ? fa <= fb : a <= b);
    }
    // Kinds are tried in the order floating, integer, boolean. So 5 == true compares 5 with 1 and
    // is false, while true == 1.0 compares floats and is true.
    if (op == "==" || op == "!=") {
        bool const equal = op == "==";
        if (floats) {
            return value(equal ? fa == fb : fa != fb);
        }
        if (is(l, type::integer) || is(r, type::integer)) {
            return value(equal ? a == b : a != b);
        }
        if (is(l, type::boolean) || is(r, type::boolean)) {
            return value(equal ? truth(l) == truth(r) : truth(l) != truth(r));
        }
        // Between strings and vectors both == and != are false, so here != is not the opposite of
        // ==.
        return value(false);
    }
    if (op == "&&") {
        return value(truth(l) && truth(r));
    }
    return value(truth(l) || truth(r));
}

value expected_unary(std::string const& op, value const& v) {
    if (op == "-") {
        // Non-floats negate as integers, in 64 bits so that the smallest integer wraps to itself.
        return is(v, type::floating) ? value(-to_float(v)) : value(wrapped(-std::int64_t(to_int(v))));
    }
    if (op == "!") {
        return value(!truth(v));
    }
    // Unary plus keeps the operand and its kind, even for a string or vector.
    return v;
}

// Kind and payload, floats bit for bit.
std::string image(value const& v) {
    // The kind number in front keeps integer 1 apart from boolean true.
    std::string text = std::to_string(static_cast<int>(v.get_type())) + ":";
    switch (v.get_type()) {
    case type::integer:
        return text + std::to_string(static_cast<int>(v));
    case type::floating:
        // The bits tell -0.0 from 0.0 and let a NaN match itself, neither of which == on floats
        // would do.
        return text + std::to_string(std::bit_cast<std::uint32_t>(static_cast<float>(v)));
    case type::boolean:
        return text + (static_cast<bool>(v) ? "true" : "false");
    case type::string:
        // Compares by text, since the same literal from two compiles has different addresses.
        return text + static_cast<char const*>(v);
    case type::vector: {
        auto const xyz = static_cast<tolm::math::vector<3u, float>>(v);
        return text + std::to_string(std::bit_cast<std::uint32_t>(xyz.x())) + "," +
               std::to_string(std::bit_cast<std::uint32_t>(xyz.y())) + "," +
               std::to_string(std::bit_cast<std::uint32_t>(xyz.z()));
    }
    default:
        return text;
    }
}

std::vector<value> fold_operands(tolm::cog::testing::staged_compile& result) {
    std::string code;
    // One assignment per operand, so a value has the same index as its text in grid::operands.
    for (char const* operand : grid::operands) {
        code += std::string("x = ") + operand + ";\n";
    }
    return folded_values(code, result);
}

// Folded once; kept with the texts of the string operands.
std::vector<value> const& operand_values() {
    // The result must come first: folding fills it while values is being initialised, and the
    // string values point into it.
    static tolm::cog::testing::staged_compile result;
    static std::vector<value> const values = fold_operands(result);
    return values;
}

} // namespace

TEST(operator_grid, operands_fold_to_the_intended_kinds) {
    // Listed by operand index: 0 to 8 integers, 9 to 16 floats, 17 and 18 booleans, then two
    // strings and two vectors. Reordering the grid breaks this list and the fixed indices below.
    std::vector<type> const kinds = {
        type::integer,  type::integer,  type::integer,  type::integer,  type::integer,  type::integer,
        type::integer,  type::integer,  type::integer,  type::floating, type::floating, type::floating,
        type::floating, type::floating, type::floating, type::floating, type::floating, type::boolean,
        type::boolean,  type::string,   type::string,   type::vector,   type::vector};
    auto const values = operand_values();
    ASSERT_EQ(values.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(values[i].get_type(), kinds[i]) << grid::operands[i];
    }
    EXPECT_EQ(static_cast<int>(values[7]), std::numeric_limits<int>::min());
    EXPECT_TRUE(std::signbit(static_cast<float>(values[10])));
    EXPECT_TRUE(std::isinf(static_cast<float>(values[15])));
    EXPECT_TRUE(std::isnan(static_cast<float>(values[16])));
}

TEST(operator_grid, every_infix_operator_over_every_operand_pair_folds_by_the_value_rules) {
    auto const operands = operand_values();
    ASSERT_EQ(operands.size(), std::size(grid::operands));

    std::string code;
    for (char const* op : grid::infix_operators) {
        for (char const* l : grid::operands) {
            for (char const* r : grid::operands) {
                // The parentheses keep an operand whole whatever operators its own text contains.
                code += std::string("x = (") + l + ") " + op + " (" + r + ");\n";
            }
        }
    }
    tolm::cog::testing::staged_compile result;
    auto const folded = folded_values(code, result);
    std::size_t const n = operands.size();
    // With 23 operands this is 529 assignments per operator.
    ASSERT_EQ(folded.size(), std::size(grid::infix_operators) * n * n);

    // Follows the building order: operator 1, left 2, right 3 is at (1 * 23 + 2) * 23 + 3 = 578.
    std::size_t at = 0;
    for (char const* op : grid::infix_operators) {
        for (std::size_t l = 0; l < n; ++l) {
            for (std::size_t r = 0; r < n; ++r, ++at) {
                EXPECT_EQ(image(folded[at]), image(expected_infix(op, operands[l], operands[r])))
                    << grid::operands[l] << " " << op << " " << grid::operands[r];
            }
        }
    }
}

TEST(operator_grid, every_unary_operator_over_every_operand_folds_by_the_value_rules) {
    auto const operands = operand_values();
    std::string code;
    for (char const* op : grid::unary_operators) {
        for (char const* v : grid::operands) {
            code += std::string("x = ") + op + "(" + v + ");\n";
        }
    }
    tolm::cog::testing::staged_compile result;
    auto const folded = folded_values(code, result);
    ASSERT_EQ(folded.size(), std::size(grid::unary_operators) * operands.size());
    std::size_t at = 0;
    for (char const* op : grid::unary_operators) {
        for (std::size_t v = 0; v < operands.size(); ++v, ++at) {
            EXPECT_EQ(image(folded[at]), image(expected_unary(op, operands[v]))) << op << grid::operands[v];
        }
    }
}

TEST(operator_grid, the_rules_hold_at_the_documented_points) {
    struct point {
        char const* expression;
        char const* image;
    };
    // The expected images are written by hand, so these points do not depend on expected_infix or
    // expected_unary. In them kind 1 is an integer and kind 3 a boolean.
    point const points[] = {
        {"7 / 2", "1:3"},
        {"7.5 % 2", "1:1"},
        {"-7 % 3", "1:-1"},
        {"(1 == 1) + (1 == 1)", "1:2"},
        {"2 == 2.0", "3:true"},
        {"5 == (1 == 1)", "3:false"},
        {"(1 == 1) == 1.0", "3:true"},
        {"-1 == \"abc\"", "3:true"},
        {"'1 2 3' != '1 2 3'", "3:false"},
        {"(-2147483647 - 1) / -1", "1:-2147483648"},
        {"(-2147483647 - 1) % -1", "1:0"},
        {"5 % 0", "1:0"},
        {"2147483647 + 1", "1:-2147483648"},
        {"-(-2147483647 - 1)", "1:-2147483648"},
    };
    std::string code;
    for (auto const& p : points) {
        code += std::string("x = ") + p.expression + ";\n";
    }
    tolm::cog::testing::staged_compile result;
    auto const folded = folded_values(code, result);
    ASSERT_EQ(folded.size(), std::size(points));
    for (std::size_t i = 0; i < folded.size(); ++i) {
        EXPECT_EQ(image(folded[i]), points[i].image) << points[i].expression;
    }
}
