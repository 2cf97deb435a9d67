/*
 * Checks the script value type: its conversions between kinds, what a copy keeps, and the results
 * of its operators, including overflow and division by zero. Where a test has a table of
 * expressions, they run while the table is built, and a loop then compares each row and names it
 * on failure. Small helpers cast a value to one C++ type, and a result pairs the kind with the
 * number, so a right number of the wrong kind still fails.
 */
#include "cog/vm/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using tolm::cog::vm::type;
using tolm::cog::vm::value;
using vec3 = tolm::math::vector<3u, float>;

namespace {

int as_int(value const& v) {
    return static_cast<int>(v);
}
float as_float(value const& v) {
    return static_cast<float>(v);
}
bool as_bool(value const& v) {
    return static_cast<bool>(v);
}
std::string as_text(value const& v) {
    return static_cast<char const*>(v);
}
vec3 as_vector(value const& v) {
    return static_cast<vec3>(v);
}

// The kind and the integer, float or truth of a result, for comparing.
struct result {
    type kind;
    // A double holds every 32-bit int and every float exactly, so no rounding can make two
    // different numbers equal. A NaN never equals itself, so a NaN result could not be matched
    // this way.
    double number;

    bool operator==(result const&) const = default;
};

void PrintTo(result const& r, std::ostream* os) {
    *os << static_cast<int>(r.kind) << ":" << r.number;
}

// Strings, vectors and void all give 0.0, so two different strings look equal here; a test that
// cares about their content has to cast the value itself.
result of(value const& v) {
    switch (v.get_type()) {
    case type::integer:
        return {v.get_type(), static_cast<double>(as_int(v))};
    case type::floating:
        return {v.get_type(), static_cast<double>(as_float(v))};
    case type::boolean:
        return {v.get_type(), as_bool(v) ? 1.0 : 0.0};
    default:
        return {v.get_type(), 0.0};
    }
}

result integer(int i) {
    return {type::integer, static_cast<double>(i)};
}
result floating(float f) {
    return {type::floating, static_cast<double>(f)};
}
result boolean(bool b) {
    return {type::boolean, b ? 1.0 : 0.0};
}

int const int_min = std::numeric_limits<int>::min();
int const int_max = std::numeric_limits<int>::max();
float const not_a_number = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(cog_value, converts_every_kind) {
    struct conversion_case {
        char const* name;
        value v;
        int i;
        float f;
        bool b;
        std::string text;
        vec3 vector;
    };
    // Void, strings and vectors have no number: they give -1 as an integer but 0.0 as a float.
    // Floats are cut toward zero, so -3.99 gives -3. Truth goes by the number where there is one;
    // of the rest only void is false, so even an empty string is true.
    std::vector<conversion_case> const cases = {
        {"void", value(), -1, 0.0f, false, "", vec3()},
        {"integer", value(7), 7, 7.0f, true, "", vec3()},
        {"zero", value(0), 0, 0.0f, false, "", vec3()},
        {"float", value(3.99f), 3, 3.99f, true, "", vec3()},
        {"negative float", value(-3.99f), -3, -3.99f, true, "", vec3()},
        {"zero float", value(0.0f), 0, 0.0f, false, "", vec3()},
        {"negative zero", value(-0.0f), 0, -0.0f, false, "", vec3()},
        {"true", value(true), 1, 1.0f, true, "", vec3()},
        {"false", value(false), 0, 0.0f, false, "", vec3()},
        {"string", value("abc"), -1, 0.0f, true, "abc", vec3()},
        {"empty string", value(""), -1, 0.0f, true, "", vec3()},
        {"vector", value(vec3(1.0f, 2.0f, 3.0f)), -1, 0.0f, true, "", vec3(1.0f, 2.0f, 3.0f)},
        {"zero vector", value(vec3()), -1, 0.0f, true, "", vec3()},
        {"entity", value(tolm::utility::entity_id(12)), 12, 12.0f, true, "", vec3()},
        {"no entity", value(tolm::utility::entity_id()), -1, -1.0f, true, "", vec3()},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(as_int(c.v), c.i) << c.name;
        // An entity id is read through the same number as an int: 3.99 gives id 3, and void gives
        // -1, the number of a default id.
        EXPECT_EQ(static_cast<int>(static_cast<tolm::utility::entity_id>(c.v)), c.i) << c.name;
        EXPECT_EQ(as_float(c.v), c.f) << c.name;
        EXPECT_EQ(as_bool(c.v), c.b) << c.name;
        EXPECT_EQ(as_text(c.v), c.text) << c.name;
        EXPECT_EQ(as_vector(c.v), c.vector) << c.name;
    }
    EXPECT_EQ(value(tolm::utility::entity_id(12)).get_type(), type::integer);
    // NaN stands outside the table because the float column compares with ==, and NaN is unequal
    // even to NaN.
    EXPECT_TRUE(as_bool(value(not_a_number)));
}

// A plain C++ cast of a float outside the int range is undefined, so the conversion has to test
// the range first: 3.0e9 is above 2147483647 and gives that maximum.
TEST(cog_value, integer_conversion_of_floats_saturates_and_takes_nan_as_zero) {
    EXPECT_EQ(as_int(value(not_a_number)), 0);
    EXPECT_EQ(as_int(value(3.0e9f)), int_max);
    EXPECT_EQ(as_int(value(-3.0e9f)), int_min);
    EXPECT_EQ(as_int(value(std::numeric_limits<float>::infinity())), int_max);
    EXPECT_EQ(as_int(value(-2147483648.0f)), int_min);
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so it must come through unclamped.
    EXPECT_EQ(as_int(value(2147483520.0f)), 2147483520);
}

TEST(cog_value, copies_keep_the_reference_to_the_text) {
    std::string const text = "door";
    value const original(text.c_str());
    value copy;
    copy = original;
    value const constructed(copy);
    // Comparing char const* compares addresses: a copy points at the same characters as the
    // original, so the text has to outlive all of them.
    EXPECT_EQ(static_cast<char const*>(copy), text.c_str());
    EXPECT_EQ(static_cast<char const*>(constructed), text.c_str());
    EXPECT_EQ(copy.get_type(), type::string);

    value assigned;
    assigned = 5;
    EXPECT_EQ(of(assigned), integer(5));
    assigned = vec3(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(assigned.get_type(), type::vector);
}

TEST(cog_value, combines_by_the_operator_rules) {
    struct operator_case {
        char const* name;
        value v;
        result expected;
    };
    value const s("abc");
    value const t("abc");
    value const v(vec3(1.0f, 2.0f, 3.0f));
    value const nothing;
    // Kinds without a number take part through their conversions: void * 3 is -1 * 3, and vector +
    // 2.5 is 0.0 + 2.5. The % and bitwise operators cut floats to integers first, so 7.9 % 2 is 7
    // % 2. Equality is less regular: true == string compares truths, true == 5.0 compares 1.0 with
    // 5.0, and two strings are neither equal nor unequal.
    std::vector<operator_case> const cases = {
        {"7 / 2", value(7) / value(2), integer(3)},
        {"7 / 2.0", value(7) / value(2.0f), floating(3.5f)},
        {"-7 / 2", value(-7) / value(2), integer(-3)},
        {"1 / 0.0", value(1) / value(0.0f), floating(std::numeric_limits<float>::infinity())},
        {"7.5 % 2", value(7.5f) % value(2), integer(1)},
        {"7.9 % 2", value(7.9f) % value(2), integer(1)},
        {"-7 % 3", value(-7) % value(3), integer(-1)},
        {"true + true", value(true) + value(true), integer(2)},
        {"string + 1", s + value(1), integer(0)},
        {"vector + 2.5", v + value(2.5f), floating(2.5f)},
        {"void * 3", nothing * value(3), integer(-3)},
        {"2 - 0.5", value(2) - value(0.5f), floating(1.5f)},
        {"6 & 3", value(6) & value(3), integer(2)},
        {"6 | 3.9", value(6) | value(3.9f), integer(7)},
        {"6 ^ 3", value(6) ^ value(3), integer(5)},
        {"2 < 2.5", value(2) < value(2.5f), boolean(true)},
        {"3 >= 3", value(3) >= value(3), boolean(true)},
        {"true > false", value(true) > value(false), boolean(true)},
        {"string < 0", s < value(0), boolean(true)},
        {"nan <= nan", value(not_a_number) <= value(not_a_number), boolean(false)},
        {"nan > 1", value(not_a_number) > value(1), boolean(false)},
        {"2 == 2.0", value(2) == value(2.0f), boolean(true)},
        {"5 == true", value(5) == value(true), boolean(false)},
        {"true == 1.0", value(true) == value(1.0f), boolean(true)},
        {"true == 5.0", value(true) == value(5.0f), boolean(false)},
        {"true == string", value(true) == s, boolean(true)},
        {"false != void", value(false) != nothing, boolean(false)},
        {"-1 == string", value(-1) == s, boolean(true)},
        {"-1 == void", value(-1) == nothing, boolean(true)},
        {"string == same text", s == t, boolean(false)},
        {"string != same text", s != t, boolean(false)},
        {"vector == itself", v == v, boolean(false)},
        {"vector != void", v != nothing, boolean(false)},
        {"nan == nan", value(not_a_number) == value(not_a_number), boolean(false)},
        {"nan != nan", value(not_a_number) != value(not_a_number), boolean(true)},
        {"1 && string", value(1) && s, boolean(true)},
        {"0.0 || void", value(0.0f) || nothing, boolean(false)},
        {"vector || 0", v || value(0), boolean(true)},
        {"-2.5", -value(2.5f), floating(-2.5f)},
        {"-true", -value(true), integer(-1)},
        {"-string", -s, integer(1)},
        {"!void", !nothing, boolean(true)},
        {"!vector", !v, boolean(false)},
        {"+true", +value(true), boolean(true)},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(of(c.v), c.expected) << c.name;
    }
    // Every string gives the same result in the table, so unary plus is checked here by the
    // address it returns.
    EXPECT_EQ(static_cast<char const*>(+s), static_cast<char const*>(s));
}

TEST(cog_value, integer_arithmetic_wraps_and_division_by_zero_gives_zero) {
    struct wrap_case {
        char const* name;
        value v;
        int expected;
    };
    // Results are taken modulo 2^32: max * 2 is 4294967294, which reads as -2, and min / -1 is
    // 2^31, which reads as min again. For % the divisor is cut to an integer before the zero
    // check, so 0.5 counts as 0.
    std::vector<wrap_case> const cases = {
        {"max + 1", value(int_max) + value(1), int_min},
        {"min - 1", value(int_min) - value(1), int_max},
        {"max * 2", value(int_max) * value(2), -2},
        {"65536 * 65536", value(65536) * value(65536), 0},
        {"-min", -value(int_min), int_min},
        {"min / -1", value(int_min) / value(-1), int_min},
        {"min % -1", value(int_min) % value(-1), 0},
        {"7 % -1", value(7) % value(-1), 0},
        {"7 / -1", value(7) / value(-1), -7},
        {"7 / 0", value(7) / value(0), 0},
        {"7 % 0", value(7) % value(0), 0},
        {"7 / false", value(7) / value(false), 0},
        {"7 % 0.5", value(7) % value(0.5f), 0},
        {"min / 0", value(int_min) / value(0), 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(of(c.v), integer(c.expected)) << c.name;
    }
}
