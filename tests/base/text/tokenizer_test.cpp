/*
 * The tokenizer is run over short texts, and its tokens, positions and reported errors are
 * compared with tables. A source feeds characters to the tokenizer, which hands out tokens and
 * sends its diagnostics to a stored_report that the tests inspect afterwards. Lexical errors come
 * back as error tokens and reading goes on, while the checking operations report and throw. Later
 * tests hold get_number to the same results as get_token followed by get_numeric_value. Reading
 * consumes the source, so each fresh run needs a new source and tokenizer.
 */
#include "base/diagnostics/stored_report.hpp"
#include "base/text/exception.hpp"
#include "base/text/tokenizer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using namespace tolm::text;
using tolm::diagnostics::stored_report;

namespace {

// A token without its file name, so it can outlive the source it came from. Lines and columns
// count from 1, and the last column is one past the token's final character.
struct expected_token {
    token_type type;
    std::string value;
    unsigned int first_line, first_col, last_line, last_col;
};

// Collects the tokens up to and including end_of_file. One token object is reused for all reads,
// so each result is copied out before the next call overwrites it.
std::vector<expected_token> tokenize(std::string const& text, bool line_mode = false) {
    source src(text);
    stored_report report;
    tokenizer tok(src, report);
    tok.set_line_mode(line_mode);
    std::vector<expected_token> result;
    token t;
    do {
        tok.get_token(t);
        result.push_back({t.type, t.value, t.location.first_line, t.location.first_col, t.location.last_line,
                          t.location.last_col});
    } while (t.type != token_type::end_of_file && result.size() < 100);
    return result;
}

// Drops the positions, for tests that are about how text is split.
std::vector<std::pair<token_type, std::string>> kinds(std::string const& text, bool line_mode = false) {
    std::vector<std::pair<token_type, std::string>> result;
    for (auto const& t : tokenize(text, line_mode)) {
        result.emplace_back(t.type, t.value);
    }
    return result;
}

bool operator==(expected_token const& a, expected_token const& b) {
    return std::tie(a.type, a.value, a.first_line, a.first_col, a.last_line, a.last_col) ==
           std::tie(b.type, b.value, b.first_line, b.first_col, b.last_line, b.last_col);
}

// GoogleTest finds this by argument-dependent lookup and uses it to print mismatches, so it must
// stay in the same namespace as expected_token.
void PrintTo(expected_token const& t, std::ostream* os) {
    *os << static_cast<int>(t.type) << " '" << t.value << "' " << t.first_line << ":" << t.first_col << "-"
        << t.last_line << ":" << t.last_col;
}

using K = token_type;

} // namespace

TEST(tokenizer, skips_comments_and_counts_lines_and_columns) {
    std::vector<expected_token> const expected = {
        {K::identifier, "a", 1, 1, 1, 2},
        {K::identifier, "b", 2, 1, 2, 2},
        {K::end_of_file, "", 2, 2, 2, 2},
    };
    EXPECT_EQ(tokenize("a # comment\nb"), expected);
}

TEST(tokenizer, line_mode_returns_newlines) {
    std::vector<expected_token> const expected = {
        {K::identifier, "a", 1, 1, 1, 2},
        {K::end_of_line, "", 1, 12, 2, 1},
        {K::identifier, "b", 2, 1, 2, 2},
        {K::end_of_file, "", 2, 2, 2, 2},
    };
    EXPECT_EQ(tokenize("a # comment\nb", true), expected);
}

TEST(tokenizer, classifies_tokens) {
    struct case_t {
        std::string text;
        std::vector<std::pair<K, std::string>> tokens;
    };
    // Several rows settle boundaries. A point needs a digit after it to make a real, so "1."
    // splits in two. A minus joins a number that follows directly, even in "a-1", but a plus never
    // does. "2e" is still one real token; its missing exponent is left for the numeric conversion
    // to refuse. An escaped newline vanishes from a string, and a zero byte ends the text.
    std::vector<case_t> const cases = {
        {"0X1f", {{K::hex_integer, "0X1f"}}},
        {"-0x10", {{K::hex_integer, "-0x10"}}},
        {"1e5 1.5e-3 12", {{K::real, "1e5"}, {K::real, "1.5e-3"}, {K::integer, "12"}}},
        {"1.", {{K::integer, "1"}, {K::punctuator, "."}}},
        {"+5", {{K::punctuator, "+"}, {K::integer, "5"}}},
        {"3do", {{K::integer, "3"}, {K::identifier, "do"}}},
        {"a-1", {{K::identifier, "a"}, {K::integer, "-1"}}},
        {"2e", {{K::real, "2e"}}},
        {"- 1", {{K::punctuator, "-"}, {K::integer, "1"}}},
        {"_x9 y_", {{K::identifier, "_x9"}, {K::identifier, "y_"}}},
        {"=:,", {{K::punctuator, "="}, {K::punctuator, ":"}, {K::punctuator, ","}}},
        {"\"a\\tb\"", {{K::string, "a\tb"}}},
        {"\"q\\\"\\\\\\'n\\n\"", {{K::string, "q\"\\'n\n"}}},
        {"\"a\\\nb\"", {{K::string, "ab"}}},
        {std::string("ab\0cd", 5), {{K::identifier, "ab"}}},
    };
    for (auto const& c : cases) {
        auto expected = c.tokens;
        expected.emplace_back(K::end_of_file, "");
        EXPECT_EQ(kinds(c.text), expected) << c.text;
    }
}

TEST(tokenizer, unknown_escape_is_an_error_token_without_diagnostic) {
    source src("\"a\\qb\"");
    stored_report report;
    tokenizer tok(src, report);
    token t;
    tok.get_token(t);
    EXPECT_EQ(t.type, K::error);
    EXPECT_EQ(report.get_errors().size(), 0U);
    // The error token ends before the q, so reading resumes inside the broken string and yields qb
    // as an ordinary identifier.
    tok.get_token(t);
    EXPECT_EQ(t.type, K::identifier);
    EXPECT_EQ(t.value, "qb");
}

TEST(tokenizer, unterminated_strings_are_reported_once) {
    struct case_t {
        std::string text;
        std::string reason;
        // The type of the token that follows the error, showing that reading goes on after the
        // broken string. In the second row that is the x on the next line.
        K after;
    };
    std::vector<case_t> const cases = {
        {"\"abc", "unexpected end of file in string", K::end_of_file},
        {"\"abc\nx", "unexpected end of line in string", K::identifier},
    };
    for (auto const& c : cases) {
        source src(c.text);
        stored_report report;
        tokenizer tok(src, report);
        token t;
        tok.get_token(t);
        EXPECT_EQ(t.type, K::error);
        // Must be an assertion that stops the test, since the lines below index the first error.
        ASSERT_EQ(report.get_errors().size(), 1U) << c.text;
        EXPECT_EQ(report.get_errors()[0].reason, c.reason);
        EXPECT_EQ(report.get_errors()[0].stage, "tokenizer");
        EXPECT_EQ(report.get_errors()[0].location.first_line, 1U);
        tok.get_token(t);
        EXPECT_EQ(t.type, c.after);
    }
}

TEST(tokenizer, characters_that_start_no_token_are_reported_and_consumed) {
    // The spaces end the hexadecimal escapes; without the last one, the b would be taken as
    // another hex digit. They also put the second bad byte at column 5.
    source src("a \x01 \x80 b");
    stored_report report;
    tokenizer tok(src, report);
    std::vector<K> types;
    token t;
    do {
        tok.get_token(t);
        types.push_back(t.type);
    } while (t.type != K::end_of_file && types.size() < 10);
    // Each bad byte costs one error token and is consumed, so b is still reached.
    EXPECT_EQ(types, (std::vector<K>{K::identifier, K::error, K::error, K::identifier, K::end_of_file}));
    ASSERT_EQ(report.get_errors().size(), 2U);
    EXPECT_EQ(report.get_errors()[0].reason, "illegal character '\\x01'");
    EXPECT_EQ(report.get_errors()[1].reason, "illegal character '\\x80'");
    EXPECT_EQ(report.get_errors()[1].location.first_col, 5U);
}

TEST(tokenizer, space_delimited_strings) {
    {
        source src("  mat/wall.mat next");
        stored_report report;
        tokenizer tok(src, report);
        // The word runs up to the next space, so the slash and the point stay in it, where
        // ordinary tokens would split. Leading spaces are skipped, which puts the start at column
        // 3.
        EXPECT_EQ(tok.get_space_delimited_string(), "mat/wall.mat");
        EXPECT_EQ(tok.get_internal_token().location.first_col, 3U);
        EXPECT_EQ(tok.get_identifier(), "next");
    }
    {
        source src("word");
        stored_report report;
        tokenizer tok(src, report);
        EXPECT_EQ(tok.get_space_delimited_string(), "word");
        token t;
        tok.get_token(t);
        EXPECT_EQ(t.type, K::end_of_file);
    }
    {
        source src("  \nword");
        stored_report report;
        tokenizer tok(src, report);
        // In line mode the newline is not skipped as blank space, so the word on the next line is
        // out of reach and the call fails.
        tok.set_line_mode(true);
        EXPECT_THROW(tok.get_space_delimited_string(), tokenizer_assertion_exception);
        ASSERT_EQ(report.get_errors().size(), 1U);
        EXPECT_EQ(report.get_errors()[0].reason, "expected filename");
    }
}

TEST(tokenizer, skip_to_next_line_leaves_the_newline) {
    source src("a b c\nd");
    stored_report report;
    tokenizer tok(src, report);
    tok.set_line_mode(true);
    EXPECT_EQ(tok.get_identifier(), "a");
    // Drops b and c but stops in front of the newline, so a reader in line mode still sees the
    // end_of_line token.
    tok.skip_to_next_line();
    token t;
    tok.get_token(t);
    EXPECT_EQ(t.type, K::end_of_line);
    EXPECT_EQ(tok.get_identifier(), "d");
}

TEST(tokenizer, checking_operations_report_and_throw) {
    struct case_t {
        std::string text;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*check)(tokenizer&);
        std::string reason;
    };
    // A label is an identifier followed by a colon. Both ways of missing it give the same message:
    // "foo:" has the wrong name, and "foo =" has the right name, ignoring case, but no colon.
    std::vector<case_t> const cases = {
        {"12", [](tokenizer& t) { t.get_identifier(); }, "expected identifier"},
        {"abc", [](tokenizer& t) { t.get_string_literal(); }, "expected string"},
        {"abc", [](tokenizer& t) { t.assert_identifier("xyz"); }, "expected identifier 'xyz', found 'abc'"},
        {":", [](tokenizer& t) { t.assert_punctuator("="); }, "expected punctuator '=', found ':'"},
        {"foo:", [](tokenizer& t) { t.assert_label("bar"); }, "expected label"},
        {"foo =", [](tokenizer& t) { t.assert_label("FOO"); }, "expected label"},
        {"x", [](tokenizer& t) { t.assert_end_of_file(); }, "expected end of file"},
    };
    for (auto const& c : cases) {
        source src(c.text);
        stored_report report;
        tokenizer tok(src, report);
        EXPECT_THROW(c.check(tok), tokenizer_assertion_exception) << c.text;
        // One failed check leaves exactly one report beside the exception, so a caller that
        // catches it need not report again.
        ASSERT_EQ(report.get_errors().size(), 1U) << c.text;
        EXPECT_EQ(report.get_errors()[0].reason, c.reason);
        EXPECT_EQ(report.get_errors()[0].stage, "tokenizer");
    }
}

TEST(tokenizer, checking_operations_accept_any_case) {
    source src("SeCtion: Header \"str\" = end");
    stored_report report;
    tokenizer tok(src, report);
    // Takes the colon along with the name; otherwise the next check would find the colon instead
    // of Header.
    tok.assert_label("section");
    tok.assert_identifier("HEADER");
    EXPECT_EQ(tok.get_string_literal(), "str");
    tok.assert_punctuator("=");
    EXPECT_EQ(tok.get_identifier(), "end");
    tok.assert_end_of_file();
    EXPECT_EQ(report.get_error_count(), 0U);
}

TEST(tokenizer, skipping_to_a_section_always_ends) {
    // A reader that skips tokens until SECTION sees every byte once.
    std::string text;
    for (int c = 1; c < 256; ++c) {
        // A quote would open a string and swallow the bytes after it, so it is left out.
        if (c != '"') {
            text.push_back(static_cast<char>(c));
        }
    }
    source src(text);
    stored_report report;
    tokenizer tok(src, report);
    token t;
    std::size_t count = 0;
    do {
        tok.get_token(t);
        // The text has 254 bytes, so the count may reach 255: one token for each byte plus
        // end_of_file. A token that consumed nothing would soon exceed this, and the assertion
        // then leaves the loop.
        ASSERT_LT(++count, text.size() + 2);
    } while (t.type != K::end_of_file);
}

// Lines and columns across everything that can hold a newline: an escaped
// one inside a string, one inside a delimited string, comments and the end.
TEST(tokenizer, counts_lines_through_strings_and_delimited_text) {
    std::vector<expected_token> const expected = {
        {K::string, "ab", 1, 1, 2, 3},    {K::identifier, "c", 2, 4, 2, 5},  {K::end_of_line, "", 2, 5, 3, 1},
        {K::punctuator, "=", 3, 3, 3, 4}, {K::end_of_line, "", 3, 12, 4, 1}, {K::integer, "-12", 4, 1, 4, 4},
        {K::real, "2.5e3", 4, 5, 4, 10},  {K::end_of_line, "", 4, 10, 5, 1}, {K::end_of_file, "", 5, 1, 5, 1},
    };
    EXPECT_EQ(tokenize("\"a\\\nb\" c\n  =  # note\n-12\t2.5e3\n", true), expected);

    source src("x\ny;z w");
    stored_report report;
    tokenizer tok(src, report);
    token t;
    // The predicate marks where to stop. The newline becomes part of the value, and the semicolon
    // is left for the next token.
    tok.get_delimited_string(t, [](char c) { return c == ';'; });
    EXPECT_EQ(t.value, "x\ny");
    EXPECT_EQ(
        std::tie(t.location.first_line, t.location.first_col, t.location.last_line, t.location.last_col),
        std::make_tuple(1u, 1u, 2u, 2u));
    tok.get_token(t);
    EXPECT_EQ(t.value, ";");
    EXPECT_EQ(t.location.first_col, 2u);
}

TEST(tokenizer, a_zero_byte_ends_comments_strings_and_lines) {
    EXPECT_EQ(kinds(std::string("a # c\0 b", 8)),
              (std::vector<std::pair<K, std::string>>{{K::identifier, "a"}, {K::end_of_file, ""}}));
    // The literal is split because "\01" would be read as a single octal escape. The length counts
    // the zero byte, so the 1 behind it is really in the source and must not be joined to the
    // number.
    EXPECT_EQ(kinds(std::string("0x\0"
                                "1",
                                4)),
              (std::vector<std::pair<K, std::string>>{{K::hex_integer, "0x"}, {K::end_of_file, ""}}));
    EXPECT_EQ(kinds(std::string("1.\0"
                                "5",
                                4)),
              (std::vector<std::pair<K, std::string>>{
                  {K::integer, "1"}, {K::punctuator, "."}, {K::end_of_file, ""}}));
    EXPECT_EQ(kinds(std::string("-\0"
                                "1",
                                3)),
              (std::vector<std::pair<K, std::string>>{{K::punctuator, "-"}, {K::end_of_file, ""}}));

    source src(std::string("\"ab\0cd\"", 7));
    stored_report report;
    tokenizer tok(src, report);
    token t;
    tok.get_token(t);
    EXPECT_EQ(t.type, K::error);
    ASSERT_EQ(report.get_errors().size(), 1U);
    EXPECT_EQ(report.get_errors()[0].reason, "unexpected end of file in string");
    // The zero byte keeps ending the text: cd and the closing quote are not read after the error.
    tok.get_token(t);
    EXPECT_EQ(t.type, K::end_of_file);
}

TEST(tokenizer, starts_where_the_source_has_been_read_to) {
    source src(std::string("ab cd"));
    // Takes the a away before the tokenizer exists, so the first identifier is b rather than ab.
    EXPECT_EQ(src.get_next(), 'a');
    stored_report report;
    tokenizer tok(src, report);
    EXPECT_EQ(tok.get_identifier(), "b");
    EXPECT_EQ(tok.get_identifier(), "cd");
}

// get_number gives what get_token and get_numeric_value give, value or
// refusal, and leaves the tokenizer at the same place.
TEST(tokenizer, get_number_reads_as_a_token_would) {
    // The list covers the limits of int and unsigned int, one past them, and floats around
    // 16777216, above which not every integer has a float of its own. It also has digit runs too
    // long for 64 bits, malformed exponents, and texts that are no number at all, down to the
    // empty one.
    std::vector<std::string> const texts = {
        "12",
        "-7",
        "0",
        "0x1F",
        "-0x10",
        "0X",
        "1.5",
        "-2.25",
        "2.5",
        "0.000001",
        "8000.000000",
        "16777216",
        "16777217",
        "1677721.7",
        "0.1234567891",
        "0.12345678912",
        "1e5",
        "1.5e-3",
        "2e",
        "3E+",
        "4294967295",
        "4294967296",
        "-2147483648",
        "-2147483649",
        "99999999999999999999",
        "00000000000000000000012",
        "123456789012345678901234.5",
        "abc",
        "\"12\"",
        "-",
        "-a",
        "1.",
        "\"open",
        "#only\n5",
        "\x01",
        "",
    };
    // What one way of reading leaves behind. The token after the number shows whether both ways
    // stopped at the same place, by its text as well as its position.
    struct outcome {
        bool thrown = false;
        float value = 0;
        token next;
        std::size_t errors = 0;
    };
    // The second argument only carries the type to convert to; its value is not used.
    auto const by_token = [](std::string const& text, auto as) {
        using T = decltype(as);
        source src(text);
        stored_report report;
        tokenizer tok(src, report);
        outcome o;
        token t;
        tok.get_token(t);
        try {
            o.value = static_cast<float>(t.get_numeric_value<T>());
        } catch (invalid_numeric_conversion_exception const&) {
            o.thrown = true;
        }
        // Read even after a refusal, because a refused number must be consumed just as an accepted
        // one is.
        tok.get_token(o.next);
        o.next.location.filename = nullptr; // the source's path goes with it
        o.errors = report.get_errors().size();
        return o;
    };
    auto const by_number = [](std::string const& text, auto as) {
        using T = decltype(as);
        source src(text);
        stored_report report;
        tokenizer tok(src, report);
        outcome o;
        // Only the conversion exception is caught, so get_number must refuse with the same type
        // for a word, a string or an empty text as for a number out of range.
        try {
            o.value = static_cast<float>(tok.get_number<T>());
        } catch (invalid_numeric_conversion_exception const&) {
            o.thrown = true;
        }
        tok.get_token(o.next);
        o.next.location.filename = nullptr; // the source's path goes with it
        o.errors = report.get_errors().size();
        return o;
    };
    auto const check = [&](std::string const& text, auto as) {
        outcome const expected = by_token(text, as);
        outcome const got = by_number(text, as);
        EXPECT_EQ(got.thrown, expected.thrown) << text;
        // After a refusal the value is merely the default, so it says nothing.
        if (!expected.thrown) {
            EXPECT_EQ(got.value, expected.value) << text;
        }
        EXPECT_EQ(got.next.type, expected.next.type) << text;
        EXPECT_EQ(got.next.value, expected.next.value) << text;
        EXPECT_EQ(got.next.location, expected.next.location) << text;
        EXPECT_EQ(got.errors, expected.errors) << text;
    };
    // Each text is tried as int, unsigned int and float, since the same text can fit one and be
    // refused by another: 4294967295 fits unsigned int but not int.
    for (auto const& text : texts) {
        check(text, int());
        check(text, 0u);
        check(text, 0.0f);
    }
}

TEST(tokenizer, texts_are_whole_at_any_distance_from_the_end) {
    // Tokens of up to 15 characters and longer ones, after a long token that
    // left the value's storage large, each followed by 0 to 16 spaces before
    // the end of the text.
    std::vector<std::pair<K, std::string>> const cases = {
        {K::identifier, "a"},
        {K::identifier, "abcdefghijklmn"},
        {K::identifier, "abcdefghijklmno"},
        {K::identifier, "abcdefghijklmnop"},
        {K::identifier, "a_very_long_name_of_forty_characters_xyz"},
        {K::integer, "7"},
        {K::real, "-12.5"},
        {K::integer, "123456789012345"},
        {K::integer, "1234567890123456"},
        {K::hex_integer, "0x1234567890abcd"},
        {K::punctuator, "="},
    };
    std::string const before = "a_long_word_that_takes_heap_storage";
    for (auto const& [type, text] : cases) {
        for (std::size_t spaces = 0; spaces <= 16; ++spaces) {
            std::string const input = before + " " + text + std::string(spaces, ' ');
            // The first word has 35 characters and is followed by one space, so the tested token
            // starts at column 37. For "a" with three spaces, last is 38 and end is 41.
            auto const col = static_cast<unsigned int>(before.size() + 2);
            auto const last = col + static_cast<unsigned int>(text.size());
            auto const end = last + static_cast<unsigned int>(spaces);
            std::vector<expected_token> const expected = {
                {K::identifier, before, 1, 1, 1, col - 1},
                {type, text, 1, col, 1, last},
                {K::end_of_file, "", 1, end, 1, end},
            };
            EXPECT_EQ(tokenize(input), expected) << text << " + " << spaces;
        }
    }
}

TEST(tokenizer, zeros_ending_a_fraction_keep_the_nearest_float) {
    // Some of these lie halfway between two floats, where the tie goes to the even one:
    // 16777217.000 becomes 16777216, 33554434 becomes 33554432 and 8388608.5 becomes 8388608. The
    // zeros at the end must not disturb that, however many there are.
    std::vector<std::string> const texts = {
        "7998.000000", "-7998.000000", "-0.000000",           "0.000000000000",     "16777216.000",
        "16777217.000", "100.50",      "0.100000000000",      "123456789.0",        "0.00000000001",
        "1.10000000000000000000",      "33554434.0000000000", "8388608.500000000",
    };
    for (auto const& text : texts) {
        float expected = 0.0f;
        // The library's result is the reference; a text it could not read would leave nothing to
        // compare with.
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), expected).ec, std::errc()) << text;
        // Two sources are needed because each reader uses up its own.
        source numbers(text);
        source tokens(text);
        stored_report report;
        tokenizer by_number(numbers, report);
        tokenizer by_token(tokens, report);
        float const number = by_number.get_number<float>();
        token t;
        by_token.get_token(t);
        float const value = t.get_numeric_value<float>();
        // Comparing the bytes tells -0.0 from 0.0, which matters for "-0.000000".
        EXPECT_EQ(std::memcmp(&number, &expected, sizeof(float)), 0) << text << " " << number;
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof(float)), 0) << text << " " << value;
    }
}
