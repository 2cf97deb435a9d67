#include "base/diagnostics/stored_report.hpp"
#include "base/text/exception.hpp"
#include "base/text/tokenizer.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <tuple>
#include <vector>

using namespace tolm::text;
using tolm::diagnostics::stored_report;

namespace {

struct expected_token {
    token_type type;
    std::string value;
    unsigned int first_line, first_col, last_line, last_col;
};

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
    tok.get_token(t);
    EXPECT_EQ(t.type, K::identifier);
    EXPECT_EQ(t.value, "qb");
}

TEST(tokenizer, unterminated_strings_are_reported_once) {
    struct case_t {
        std::string text;
        std::string reason;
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
        ASSERT_EQ(report.get_errors().size(), 1U) << c.text;
        EXPECT_EQ(report.get_errors()[0].reason, c.reason);
        EXPECT_EQ(report.get_errors()[0].stage, "tokenizer");
        EXPECT_EQ(report.get_errors()[0].location.first_line, 1U);
        tok.get_token(t);
        EXPECT_EQ(t.type, c.after);
    }
}

TEST(tokenizer, characters_that_start_no_token_are_reported_and_consumed) {
    source src("a \x01 \x80 b");
    stored_report report;
    tokenizer tok(src, report);
    std::vector<K> types;
    token t;
    do {
        tok.get_token(t);
        types.push_back(t.type);
    } while (t.type != K::end_of_file && types.size() < 10);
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
    tok.skip_to_next_line();
    token t;
    tok.get_token(t);
    EXPECT_EQ(t.type, K::end_of_line);
    EXPECT_EQ(tok.get_identifier(), "d");
}

TEST(tokenizer, checking_operations_report_and_throw) {
    struct case_t {
        std::string text;
        void (*check)(tokenizer&);
        std::string reason;
    };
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
        ASSERT_EQ(report.get_errors().size(), 1U) << c.text;
        EXPECT_EQ(report.get_errors()[0].reason, c.reason);
        EXPECT_EQ(report.get_errors()[0].stage, "tokenizer");
    }
}

TEST(tokenizer, checking_operations_accept_any_case) {
    source src("SeCtion: Header \"str\" = end");
    stored_report report;
    tokenizer tok(src, report);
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
        ASSERT_LT(++count, text.size() + 2);
    } while (t.type != K::end_of_file);
}
