/*
 * Checks the text the JSON writer produces for integers, doubles and strings, and that
 * json_input_stream can read it back. Each print call appends straight to an output stream, which
 * here is a string that can be compared whole. The writer adds no separators of its own, so the
 * caller has to put them between values.
 */
#include "base/io/file_input_stream.hpp"
#include "base/io/json_input_stream.hpp"
#include "base/io/json_output_stream.hpp"
#include "base/io/memory_file.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using namespace tolm::io;

namespace {

// Collects what is written.
class string_stream : public output_stream {
public:
    void write(void const* buffer, unsigned int size) override {
        text.append(static_cast<char const*>(buffer), size);
    }

    std::string text;
};

} // namespace

TEST(json_output_stream, prints_integers) {
    // LLONG_MIN is the edge case: its magnitude does not fit in a long long, so it cannot be
    // printed by negating it first.
    struct {
        long long value;
        char const* text;
    } const cases[] = {
        {0, "0"},
        {7, "7"},
        {-42, "-42"},
        {1000, "1000"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        string_stream out;
        json_output_stream(out).print_integer(c.value);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST(json_output_stream, prints_doubles_without_trailing_fraction_zeros) {
    // Sixteen significant digits decide the form. 1e15 has exactly sixteen digits before the point
    // and stays plain, while 1e16 needs seventeen and switches to an exponent; at the small end
    // the switch comes below 0.0001. Plain forms lose trailing zeros but keep one digit after the
    // point, so 100 prints as 100.0.
    struct {
        double value;
        char const* text;
    } const cases[] = {
        {1.0, "1.0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123.456, "123.456"},
        {100.0, "100.0"},
        {0.0001, "0.0001"},
        {1e15, "1000000000000000.0"},
        // Exponent forms are written as formatted, zeros included.
        {1e20, "1.000000000000000e+20"},
        {1e16, "1.000000000000000e+16"},
        {0.00001, "1.000000000000000e-05"},
        {-1.5e-300, "-1.500000000000000e-300"},
        {std::numeric_limits<double>::max(), "1.797693134862316e+308"},
        // Sixteen significant digits, rounded.
        {0.1 + 0.2, "0.3"},
        {std::nextafter(0.0001, 0.0), "9.999999999999999e-05"},
        {std::nextafter(1e16, 0.0), "9999999999999998.0"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        string_stream out;
        json_output_stream(out).print_double(c.value);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST(json_output_stream, escapes_strings) {
    // Quotes, backslashes and control characters are escaped. A forward slash is written as it is,
    // even though the reader also accepts its escaped form.
    struct {
        char const* value;
        char const* text;
    } const cases[] = {
        {"a\tb", "\"a\\tb\""},
        {"", "\"\""},
        {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
        {"\b\f\n\r", R"("\b\f\n\r")"},
        {"shaders/a.vert", "\"shaders/a.vert\""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        string_stream out;
        json_output_stream(out).print_json_escaped_string(c.value);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST(json_output_stream, printed_values_read_back) {
    string_stream out;
    json_output_stream json(out);
    json.print_json_escaped_string("q\"\\\t/x");
    // Without the blank, the digits of the two numbers would run together into a single token.
    out.text += ' ';
    json.print_integer(LLONG_MIN);
    out.text += ' ';
    json.print_double(0.1 + 0.2);

    memory_file file;
    file.write(out.text.data(), static_cast<unsigned int>(out.text.size()));
    file.set_position(0);
    file_input_stream<read_only_file> input(file);
    json_input_stream in(input);
    EXPECT_EQ(in.get_token(), "q\"\\\t/x");
    in.advance_token();
    EXPECT_EQ(in.read_integer(), LLONG_MIN);
    in.advance_token();
    // Not an exact comparison: 0.1 + 0.2 is 0.30000000000000004, but sixteen digits print it as
    // 0.3, so the last bit is lost on the way.
    EXPECT_NEAR(in.read_double(), 0.3, 1e-15);
}
