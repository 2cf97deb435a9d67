/*
 * Checks how JSON text is split into tokens and how the current token is converted to a number.
 * The first token is available as soon as the stream is built, advance_token moves to the next
 * one, and an empty token marks the end. Strings lose their quotes and escapes on the way, while
 * numbers are kept as written until read_integer or read_double converts them. The stream judges
 * single tokens and not the structure of the document, so texts such as an unclosed bracket are
 * accepted here.
 */
#include "base/io/exception.hpp"
#include "base/io/file_input_stream.hpp"
#include "base/io/json_input_stream.hpp"
#include "base/io/memory_file.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace tolm::io;

namespace {

// JSON text in memory, read through the same stream type the loaders use.
class json_text {
public:
    // The stream is bound to the file while it is still empty. Writing leaves the position at the
    // end, so it has to be set back to 0 before anything is read.
    explicit json_text(std::string const& text) : input(file) {
        file.write(text.data(), static_cast<unsigned int>(text.size()));
        file.set_position(0);
    }

    // Declared before input because members are initialised in declaration order and input refers
    // to this file.
    memory_file file;
    file_input_stream<read_only_file> input;
};

// Every token of the text up to its end.
std::vector<std::string> tokens_of(std::string const& text) {
    json_text source(text);
    json_input_stream json(source.input);
    std::vector<std::string> tokens;
    // Stops at the first empty token. A malformed token throws out of this function, which the
    // refusal tests rely on.
    while (!json.get_token().empty()) {
        tokens.push_back(json.get_token());
        json.advance_token();
    }
    return tokens;
}

// Delivers its bytes one by one, then fails the read without being at its end,
// as a native file does.
class failing_stream : public input_stream {
public:
    explicit failing_stream(std::string bytes) : bytes(std::move(bytes)) {}

    void read(void* buffer, unsigned int size) override {
        // Only single-byte reads are served, so the parser has to ask for one byte at a time.
        // Running out of bytes throws while at_end still says false.
        if (size != 1 || next == bytes.size()) {
            throw file_read_exception();
        }
        *static_cast<char*>(buffer) = bytes[next++];
    }
    bool at_end() override { return false; }

private:
    std::string bytes;
    std::size_t next = 0;
};

} // namespace

TEST(json_input_stream, braces_then_the_empty_token_forever) {
    // The end is stable: advancing past it again neither throws nor changes the token.
    json_text source("{}");
    json_input_stream json(source.input);
    EXPECT_EQ(json.get_token(), "{");
    json.advance_token();
    EXPECT_EQ(json.get_token(), "}");
    for (int i = 0; i < 3; ++i) {
        json.advance_token();
        EXPECT_EQ(json.get_token(), "");
    }
}

TEST(json_input_stream, splits_punctuation_strings_words_and_numbers) {
    // Vertical tab and form feed are skipped as well, although standard JSON does not count them
    // as white space.
    EXPECT_EQ(tokens_of(" {\"vertex_program\" :\t\"a.vert\",\r\n\v\f\"list\":[1,-2.5e3,true,false,null]}"),
              (std::vector<std::string>{"{", "vertex_program", ":", "a.vert", ",", "list", ":", "[", "1", ",",
                                        "-2.5e3", ",", "true", ",", "false", ",", "null", "]", "}"}));
    // Tokens end at the first character that does not fit.
    EXPECT_EQ(tokens_of("12\"x\"true:"), (std::vector<std::string>{"12", "x", "true", ":"}));
    EXPECT_EQ(tokens_of(""), std::vector<std::string>{});
    EXPECT_EQ(tokens_of(" \n\t "), std::vector<std::string>{});
}

TEST(json_input_stream, a_zero_byte_ends_the_input) {
    // The length is passed explicitly, as the string would otherwise stop at the zero byte. The
    // closing bracket behind that byte is never seen. In the second text the input ends inside a
    // string, which makes it malformed.
    EXPECT_EQ(tokens_of(std::string("[1\0]", 4)), (std::vector<std::string>{"[", "1"}));
    EXPECT_THROW(tokens_of(std::string("\"ab\0\"", 5)), json_invalid_format_exception);
}

TEST(json_input_stream, a_read_error_counts_as_the_end) {
    failing_stream input("[1");
    json_input_stream json(input);
    EXPECT_EQ(json.get_token(), "[");
    json.advance_token();
    EXPECT_EQ(json.get_token(), "1");
    // The failed read closes the token 1 normally and shows up only as the empty token after it.
    json.advance_token();
    EXPECT_EQ(json.get_token(), "");
}

TEST(json_input_stream, resolves_string_escapes) {
    // A raw tab and bytes from 0x80 up pass through unchanged inside a string. Quoted punctuation
    // stays one token, and a quoted true gives the same token text as the bare word, so the token
    // alone does not tell them apart.
    struct {
        std::string text;
        std::string token;
    } const cases[] = {
        {R"("say \"hi\"")", "say \"hi\""}, {R"("\\ \/ \b \f \n \r \t")", "\\ / \b \f \n \r \t"},
        {"\"tab\there\"", "tab\there"},    {"\"caf\xc3\xa9\"", "caf\xc3\xa9"},
        {R"("{}[],:")", "{}[],:"},         {R"("true")", "true"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tokens_of(c.text), std::vector<std::string>{c.token});
    }
}

TEST(json_input_stream, refuses_malformed_tokens) {
    char const* const cases[] = {
        "\"open",      // string reaching the end
        "\"open\\",    // escape reaching the end
        R"("\u0041")", // \u is not supported
        R"("\x")",     // unknown escape
        "truex",       // words other than the three
        "nul",         // ...
        "_",           // ...
        "True",        // words are case-sensitive
        "-a",          // a sign needs a digit
        "+",           // ...
        "- 1",         // ...
        ".5",          // a number starts with a digit or sign
        "#",           // no token starts so
        "\x80",        // bytes from 0x80 up are in no class
        "'a'",         // only double quotes delimit strings
    };
    for (char const* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(tokens_of(text), json_invalid_format_exception);
    }
    // The fault is found when its token is reached.
    json_text source("[ nope ]");
    json_input_stream json(source.input);
    EXPECT_EQ(json.get_token(), "[");
    EXPECT_THROW(json.advance_token(), json_invalid_format_exception);
}

TEST(json_input_stream, reads_numbers_as_written) {
    // Wider than standard JSON: a leading plus, leading zeros, and a point or exponent without
    // digits are all accepted.
    char const* const cases[] = {"0", "+5", "-7", "1.", "1e", "1E+", "3.25e-2", "-0.5E+10", "007", "1.5e"};
    for (char const* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tokens_of(text), std::vector<std::string>{text});
    }
    // The token ends where the grammar does; the rest starts the next one.
    EXPECT_EQ(tokens_of("-1.5e+2]1.e,"), (std::vector<std::string>{"-1.5e+2", "]", "1.e", ","}));
}

TEST(json_input_stream, asserts_the_current_token) {
    json_text source("{\"a\"");
    json_input_stream json(source.input);
    EXPECT_NO_THROW(json.assert_token("{"));
    // A failed assertion does not move the stream, and neither does a successful one: the next
    // advance still goes from the brace to the string.
    EXPECT_THROW(json.assert_token("}"), json_invalid_format_exception);
    json.advance_token();
    EXPECT_NO_THROW(json.assert_token("a"));
    // The comparison is with the unquoted token text.
    EXPECT_THROW(json.assert_token("\"a\""), json_invalid_format_exception);
    json.advance_token();
    EXPECT_NO_THROW(json.assert_token(""));
}

TEST(json_input_stream, reads_the_leading_integer) {
    // Conversion stops at the first character that is not part of the integer, so 1e3 gives 1 and
    // not 1000. String tokens are converted too. With 1024 zeros the 5 is character 1025 and is
    // ignored; with 1023 it is the last one scanned.
    struct {
        std::string text;
        long long value;
    } const cases[] = {
        {"0", 0},
        {"+5", 5},
        {"-17", -17},
        {"12.5", 12},
        {"3.25e-2", 3},
        {"1e3", 1},
        {"007", 7},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"\"42abc\"", 42},
        // Only the first 1024 characters are scanned.
        {std::string(1024, '0') + "5", 0},
        {std::string(1023, '0') + "5", 5},
    };
    for (auto const& c : cases) {
        // Shortened because some texts are over a thousand characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        json_text source(c.text);
        EXPECT_EQ(json_input_stream(source.input).read_integer(), c.value);
    }
}

TEST(json_input_stream, reads_the_leading_double) {
    // An incomplete exponent is dropped, so 1e reads as 1.0. A string may start with a point
    // although a bare number may not. Hexadecimal is not understood: 0x1p3 stops after the 0
    // instead of giving 8. The subnormal 4e-320 still counts as fitting.
    struct {
        std::string text;
        double value;
    } const cases[] = {
        {"3.25e-2", 0.0325}, {"0", 0.0},
        {"+5", 5.0},         {"-2.5", -2.5},
        {"1.", 1.0},         {"1e", 1.0},
        {"1E+", 1.0},        {"12345678901234567890", 12345678901234567890.0},
        {"1e308", 1e308},    {"4e-320", 4e-320},
        {"\".5\"", 0.5},     {"\"2.5x\"", 2.5},
        {"\"0x1p3\"", 0.0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        json_text source(c.text);
        EXPECT_EQ(json_input_stream(source.input).read_double(), c.value);
    }
}

TEST(json_input_stream, refuses_conversions_that_do_not_fit) {
    // The two conversions fail independently. 1e309 is a fine integer, as only the 1 is read, but
    // overflows a double; one past LLONG_MAX is the reverse. The 1 followed by 1100 zeros is cut
    // to 1024 characters, which is still 10 to the 1023rd and too large for both. Leading blanks,
    // inf and nan are refused, though the C conversion functions would take them.
    struct {
        std::string text;
        bool integer_fails;
        bool double_fails;
    } const cases[] = {
        {"9223372036854775808", true, false},
        {"-9223372036854775809", true, false},
        {"99999999999999999999999", true, false},
        {"1e309", false, true},
        {"-1e309", false, true},
        {"1e-400", false, true},
        {"1" + std::string(1100, '0'), true, true},
        {"true", true, true},
        {"{", true, true},
        {"\"\"", true, true},
        {"\" 12\"", true, true},
        {"\"+-1\"", true, true},
        {"\"inf\"", true, true},
        {"\"nan\"", true, true},
        {"\".\"", true, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        json_text source(c.text);
        // Const, because reading a number leaves the token in place; that lets both conversions
        // run on the same one.
        json_input_stream const json(source.input);
        if (c.integer_fails) {
            EXPECT_THROW(json.read_integer(), json_invalid_format_exception);
        } else {
            EXPECT_NO_THROW(json.read_integer());
        }
        if (c.double_fails) {
            EXPECT_THROW(json.read_double(), json_invalid_format_exception);
        } else {
            EXPECT_NO_THROW(json.read_double());
        }
    }
}
