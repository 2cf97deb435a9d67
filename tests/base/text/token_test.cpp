/*
 * Tokens are built directly from a type and a text, without a tokenizer, to test get_numeric_value
 * alone. The first test lists the conversions that succeed, including lenient ones, and the second
 * those that throw. The last compares float results with std::from_chars over many generated
 * decimals, bit for bit.
 */
#include "base/text/exception.hpp"
#include "base/text/token.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace tolm::text;

namespace {

token make(token_type type, std::string value) {
    return token(type, std::move(value), location());
}

} // namespace

TEST(token, numeric_values) {
    EXPECT_EQ(make(token_type::hex_integer, "0X1f").get_numeric_value<int>(), 31);
    EXPECT_EQ(make(token_type::hex_integer, "-0x10").get_numeric_value<int>(), -16);
    EXPECT_EQ(make(token_type::hex_integer, "0xFFFFFFFF").get_numeric_value<unsigned int>(), 0xFFFFFFFFU);
    EXPECT_EQ(make(token_type::integer, "-2147483648").get_numeric_value<int>(),
              std::numeric_limits<int>::min());
    EXPECT_EQ(make(token_type::integer, "4294967295").get_numeric_value<unsigned int>(), 4294967295U);
    // Integer conversion of a real reads the leading digits and stops at the first other
    // character. So 2.5 gives 2, and 1e5 gives 1 rather than 100000.
    EXPECT_EQ(make(token_type::real, "2.5").get_numeric_value<int>(), 2);
    EXPECT_EQ(make(token_type::real, "1e5").get_numeric_value<int>(), 1);
    EXPECT_FLOAT_EQ(make(token_type::real, "1.5e-3").get_numeric_value<float>(), 0.0015f);
    EXPECT_FLOAT_EQ(make(token_type::integer, "-12").get_numeric_value<float>(), -12.0f);
    // A hexadecimal text asked for as float is read as decimal: the 0 is taken and reading stops
    // at the x.
    EXPECT_EQ(make(token_type::hex_integer, "0x1f").get_numeric_value<float>(), 0.0f);
    EXPECT_EQ(make(token_type::real, "1e-60").get_numeric_value<float>(), 0.0f);
    EXPECT_EQ(make(token_type::real, "1e-400").get_numeric_value<float>(), 0.0f);
    // Underflow yields zero and keeps the sign. Since -0.0 == 0.0, only the sign bit can show
    // this. 1e-60 still fits a double, whereas 1e-400 is too small for that as well.
    EXPECT_TRUE(std::signbit(make(token_type::real, "-1e-60").get_numeric_value<float>()));
    EXPECT_TRUE(std::signbit(make(token_type::real, "-1e-400").get_numeric_value<float>()));
    EXPECT_FLOAT_EQ(make(token_type::real, "2.5e3x").get_numeric_value<float>(), 2500.0f);
}

TEST(token, refuses_what_does_not_fit) {
    struct case_t {
        token_type type;
        char const* text;
        // Picks the template argument in the switch below, since a type cannot be stored in a
        // table row.
        int kind; // 0 int, 1 unsigned, 2 float
    };
    // Refusals come from a token type that is not a number, a minus sign for an unsigned target,
    // or a value out of range. The limits are tested one past the end, such as 2147483648 for int;
    // 1e39 is beyond float but within double, and 1e400 is beyond both.
    case_t const cases[] = {
        {token_type::identifier, "abc", 0},
        {token_type::string, "12", 0},
        {token_type::punctuator, "-", 2},
        {token_type::integer, "-1", 1},
        {token_type::hex_integer, "-0x1", 1},
        {token_type::integer, "2147483648", 0},
        {token_type::integer, "-2147483649", 0},
        {token_type::integer, "4294967296", 1},
        {token_type::integer, "99999999999999999999999", 0},
        {token_type::hex_integer, "0x100000000", 0},
        {token_type::real, "1e39", 2},
        {token_type::real, "1e400", 2},
        // An exponent mark without digits fails the whole number.
        {token_type::real, "2e", 2},
        {token_type::real, "2E+", 2},
        {token_type::real, "3e-", 2},
    };
    for (auto const& c : cases) {
        token const t = make(c.type, c.text);
        switch (c.kind) {
        case 0:
            EXPECT_THROW(t.get_numeric_value<int>(), invalid_numeric_conversion_exception) << c.text;
            break;
        case 1:
            EXPECT_THROW(t.get_numeric_value<unsigned int>(), invalid_numeric_conversion_exception) << c.text;
            break;
        default:
            EXPECT_THROW(t.get_numeric_value<float>(), invalid_numeric_conversion_exception) << c.text;
        }
    }
}

// The short decimals read without the general parse give exactly what the
// general parse gives: every digit count and point position up to the
// limits of the shortcut, and just past them.
TEST(token, short_decimals_read_exactly) {
    // A fixed seed makes a failure repeatable with the same sequence of texts.
    std::uint64_t state = 12345;
    auto const next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat with short periods, so the upper 31 bits are
        // used.
        return state >> 33;
    };
    for (int i = 0; i < 20000; ++i) {
        // Up to 10 digits, up to 12 of them after the point.
        std::string digits;
        for (unsigned d = 1 + next() % 10; d > 0; --d) {
            digits.push_back(static_cast<char>('0' + next() % 10));
        }
        std::size_t const fraction = next() % 13;
        if (fraction != 0) {
            if (digits.size() <= fraction) {
                // Pads so that at least one digit stands before the point. With digits 57 and a
                // fraction of 3, two zeros give 0057, and the point then goes in to make 0.057.
                digits.insert(0, fraction + 1 - digits.size(), '0');
            }
            digits.insert(digits.size() - fraction, 1, '.');
        }
        std::string const text = (i % 2 == 0 ? "" : "-") + digits;
        float expected = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        // The type must match what the text looks like, because get_numeric_value relies on the
        // token's type.
        token_type const type = text.find('.') == std::string::npos ? token_type::integer : token_type::real;
        float const got = make(type, text).get_numeric_value<float>();
        // Comparing bits rather than values also tells -0.0 from 0.0, which the negated texts can
        // produce.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << text;
    }
}
