/*
 * Runs the scanner without the parser and checks its tokens, values, locations and errors. scan
 * sets up a source and an instance for the text, calls gra_lex until it returns 0, the end of
 * input, and copies what it got into a scan_result; tokens reduces that to names and values. What
 * a character means depends on where the scanner stands: top level, a symbol line, a symbol's
 * value, code or a string literal. Hence the prefixes code and symbols, whose own tokens are part
 * of the expected lists. After a lexical error scanning goes on, but an overlong token ends the
 * input.
 */
#include "base/diagnostics/stored_report.hpp"
#include "base/text/source.hpp"
#include "cog/ast/factory.hpp"
#include "cog/grammar/instance.hpp"
#include "cog/grammar/parser.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

// Entry points of the scanner that no header declares.
void gra_set_lineno(int line, void* scanner);
void gra_set_column(int column, void* scanner);

using tolm::cog::grammar::instance;
using tolm::diagnostics::error;
using tolm::diagnostics::error_level;
using tolm::diagnostics::stored_report;

namespace {

// One token flattened for comparison. The value is kept as text whatever its kind, and the
// defaulted == includes the four location numbers, so a token with the right value in the wrong
// place counts as different.
struct lexeme {
    std::string token;
    std::string value;
    unsigned int first_line, first_col, last_line, last_col;

    bool operator==(lexeme const&) const = default;
};

// GoogleTest finds this function through the argument's namespace and prints lexemes with it in
// failure messages, so it must stay in the same namespace as the type.
void PrintTo(lexeme const& l, std::ostream* os) {
    *os << l.token << " '" << l.value << "' " << l.first_line << ":" << l.first_col << "-" << l.last_line
        << ":" << l.last_col;
}

// Single-character tokens carry their own character code and reach the default branch, which turns
// them back into text. A named token with no case would also land there and show up as one
// unrelated character, so a new token needs its own case.
std::string token_name(int token) {
    switch (token) {
    case TOKEN_FLAGS:
        return "FLAGS";
    case TOKEN_SYMBOLS:
        return "SYMBOLS";
    case TOKEN_CODE:
        return "CODE";
    case TOKEN_END:
        return "END";
    case TOKEN_ENDLINE:
        return "ENDLINE";
    case TOKEN_BREAK:
        return "BREAK";
    case TOKEN_CALL:
        return "CALL";
    case TOKEN_DO:
        return "DO";
    case TOKEN_ELSE:
        return "ELSE";
    case TOKEN_FOR:
        return "FOR";
    case TOKEN_IF:
        return "IF";
    case TOKEN_RETURN:
        return "RETURN";
    case TOKEN_WHILE:
        return "WHILE";
    case TOKEN_EQ_OP:
        return "EQ_OP";
    case TOKEN_NE_OP:
        return "NE_OP";
    case TOKEN_GE_OP:
        return "GE_OP";
    case TOKEN_LE_OP:
        return "LE_OP";
    case TOKEN_LOGICAL_AND_OP:
        return "LOGICAL_AND_OP";
    case TOKEN_LOGICAL_OR_OP:
        return "LOGICAL_OR_OP";
    case TOKEN_IDENTIFIER:
        return "IDENTIFIER";
    case TOKEN_STRING_FRAGMENT:
        return "STRING_FRAGMENT";
    case TOKEN_STRING_LITERAL:
        return "STRING_LITERAL";
    case TOKEN_INTEGER_LITERAL:
        return "INTEGER_LITERAL";
    case TOKEN_FLOAT_LITERAL:
        return "FLOAT_LITERAL";
    default:
        return std::string(1, static_cast<char>(token));
    }
}

// Every token of the text up to the end of input, with its value.
struct scan_result {
    std::vector<lexeme> lexemes;
    stored_report report;
};

// The limit counts calls, not tokens: the call that returns 0 is one of them, so n tokens need a
// limit of at least n + 1. A scanner that stops advancing then fails the test instead of hanging
// it.
void scan(std::string const& text, scan_result& result, std::size_t limit = 1000) {
    tolm::text::source source(text);
    tolm::cog::ast::factory factory;
    instance driver(source, factory, result.report);
    GRA_STYPE value;
    tolm::text::location location;
    for (std::size_t i = 0; i < limit; ++i) {
        int const token = gra_lex(&value, &location, driver.get_scanner());
        if (token == 0) {
            return;
        }
        lexeme l{token_name(token), "", location.first_line, location.first_col, location.last_line,
                 location.last_col};
        switch (token) {
        case TOKEN_IDENTIFIER:
        case TOKEN_STRING_FRAGMENT:
        case TOKEN_STRING_LITERAL:
            l.value = value.text;
            // The caller owns the text of these three token kinds, so it is copied into l.value
            // first and released after that. A new kind that carries text has to join this list,
            // or its text would leak.
            instance::release_text(value.text);
            break;
        case TOKEN_INTEGER_LITERAL:
            l.value = std::to_string(value.integer);
            break;
        case TOKEN_FLOAT_LITERAL: {
            char buffer[64];
            // %g keeps six significant digits, so the largest float prints as 3.40282e+38, and
            // infinity prints as inf. The expected values in the number tests rely on this form.
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value.floating));
            l.value = buffer;
            break;
        }
        default:
            break;
        }
        result.lexemes.push_back(l);
    }
    ADD_FAILURE() << "the scanner did not reach the end of input";
}

// Tokens with values only.
std::vector<std::pair<std::string, std::string>> tokens(std::string const& text) {
    scan_result result;
    scan(text, result);
    std::vector<std::pair<std::string, std::string>> list;
    for (auto const& l : result.lexemes) {
        list.emplace_back(l.token, l.value);
    }
    return list;
}

std::vector<std::string> reasons(stored_report const& report) {
    std::vector<std::string> list;
    for (auto const& e : report.get_errors()) {
        list.push_back(e.reason);
    }
    return list;
}

using T = std::vector<std::pair<std::string, std::string>>;

// Prefixes that put the scanner into a section.
std::string const code = "symbols\nend\ncode\n";
std::string const symbols = "symbols ";

} // namespace

TEST(cog_scanner, gives_tokens_with_values_and_locations) {
    scan_result result;
    scan("flags=0x10\n"
         "symbols\n"
         "thing door linkid=1\n"
         "end\n"
         "code\n"
         "x = 'ab' + 3;\n"
         "end",
         result);
    // A newline is located at column 1 of the line it leads to, so the first word of a later line
    // starts at 2: SYMBOLS covers 2 to 8. The newlines after "symbols" and after the symbol line
    // come back as ENDLINE; those after the flags, after "end" and within the code give no token.
    // Single quotes are tokens of their own, which makes 'ab' three tokens.
    std::vector<lexeme> const expected = {
        {"FLAGS", "", 1, 0, 1, 4},
        {"=", "", 1, 5, 1, 5},
        {"INTEGER_LITERAL", "16", 1, 6, 1, 9},
        {"SYMBOLS", "", 2, 2, 2, 8},
        {"ENDLINE", "", 3, 1, 3, 1},
        {"IDENTIFIER", "thing", 3, 2, 3, 6},
        {"IDENTIFIER", "door", 3, 8, 3, 11},
        {"IDENTIFIER", "linkid", 3, 13, 3, 18},
        {"=", "", 3, 19, 3, 19},
        {"INTEGER_LITERAL", "1", 3, 20, 3, 20},
        {"ENDLINE", "", 4, 1, 4, 1},
        {"END", "", 4, 2, 4, 4},
        {"CODE", "", 5, 2, 5, 5},
        {"IDENTIFIER", "x", 6, 2, 6, 2},
        {"=", "", 6, 4, 6, 4},
        {"'", "", 6, 6, 6, 6},
        {"IDENTIFIER", "ab", 6, 7, 6, 8},
        {"'", "", 6, 9, 6, 9},
        {"+", "", 6, 11, 6, 11},
        {"INTEGER_LITERAL", "3", 6, 13, 6, 13},
        {";", "", 6, 14, 6, 14},
        {"END", "", 7, 2, 7, 4},
    };
    EXPECT_EQ(result.lexemes, expected);
    EXPECT_EQ(result.report.get_errors().size(), 0u);
}

TEST(cog_scanner, columns_follow_the_counters_of_the_previous_match) {
    scan_result result;
    scan("symbols # note\nint a\nend\ncode\n  x\n", result);
    std::vector<lexeme> const expected = {
        {"SYMBOLS", "", 1, 0, 1, 6},       {"ENDLINE", "", 1, 8, 1, 8}, // the comment's start ends the line
        {"IDENTIFIER", "int", 2, 1, 2, 3},                              // after a comment: column 1
        {"IDENTIFIER", "a", 2, 5, 2, 5},   {"ENDLINE", "", 3, 1, 3, 1},
        {"END", "", 3, 2, 3, 4}, // after a newline matched on its own: column 2
        {"CODE", "", 4, 2, 4, 5},          {"IDENTIFIER", "x", 5, 4, 5, 4},
    };
    EXPECT_EQ(result.lexemes, expected);
}

TEST(cog_scanner, keywords_ignore_case_and_longer_words_are_names) {
    // "stop" is a second spelling of "return", so both give RETURN. The longest match wins, which
    // is why BREAKS and end_x are names, and a name keeps the case it was written in.
    EXPECT_EQ(tokens("SyMbOlS EnD cOdE StOp End"),
              (T{{"SYMBOLS", ""}, {"END", ""}, {"CODE", ""}, {"RETURN", ""}, {"END", ""}}));
    EXPECT_EQ(tokens(code + "break call do else for if return stop while BREAKS ends end_x"),
              (T{{"SYMBOLS", ""},
                 {"ENDLINE", ""},
                 {"END", ""},
                 {"CODE", ""},
                 {"BREAK", ""},
                 {"CALL", ""},
                 {"DO", ""},
                 {"ELSE", ""},
                 {"FOR", ""},
                 {"IF", ""},
                 {"RETURN", ""},
                 {"RETURN", ""},
                 {"WHILE", ""},
                 {"IDENTIFIER", "BREAKS"},
                 {"IDENTIFIER", "ends"},
                 {"IDENTIFIER", "end_x"}}));
}

// The string of single characters in the last case is ordered so that no two neighbours form an
// operator; with '=' right after '!', for example, the two would merge into NE_OP.
TEST(cog_scanner, reads_numbers_and_operators_in_code) {
    struct number_case {
        std::string text;
        T expected;
    };
    // Where a number cannot go on, the scanner falls back to the longest valid part: 0x1g is 1 and
    // then a name, 1e is 1 and then e. A leading zero does not mean octal, so 010 is 10. Integers
    // keep their low 32 bits: 4294967297 is 2 to the 32nd plus 1 and gives 1. The 39-digit number
    // is exactly midway between the largest float and 2 to the 128th and goes to infinity, while
    // 3.40282356e38 lies just below it and stays finite.
    std::vector<number_case> const cases = {
        {"0x1g", {{"INTEGER_LITERAL", "1"}, {"IDENTIFIER", "g"}}},
        {"0XfF", {{"INTEGER_LITERAL", "255"}}},
        {"1e", {{"INTEGER_LITERAL", "1"}, {"IDENTIFIER", "e"}}},
        {"1.", {{"FLOAT_LITERAL", "1"}}},
        {"1.e5", {{"FLOAT_LITERAL", "100000"}}},
        {"2e-1", {{"FLOAT_LITERAL", "0.2"}}},
        {".5", {{"FLOAT_LITERAL", "0.5"}}},
        {"010", {{"INTEGER_LITERAL", "10"}}},
        {"0xFFFFFFFF", {{"INTEGER_LITERAL", "-1"}}},
        {"4294967297", {{"INTEGER_LITERAL", "1"}}},
        {"1e39", {{"FLOAT_LITERAL", "inf"}}},
        // Narrowed to the nearest float: the largest, or beyond its rounding
        // range, infinity.
        {"3.4028235e38", {{"FLOAT_LITERAL", "3.40282e+38"}}},
        {"340282356779733661637539395458142568448.0", {{"FLOAT_LITERAL", "inf"}}},
        {"3.40282356e38", {{"FLOAT_LITERAL", "3.40282e+38"}}},
        {"3.4028236e38", {{"FLOAT_LITERAL", "inf"}}},
        {"a==b!=c>=d<=e&&f||g",
         {{"IDENTIFIER", "a"},
          {"EQ_OP", ""},
          {"IDENTIFIER", "b"},
          {"NE_OP", ""},
          {"IDENTIFIER", "c"},
          {"GE_OP", ""},
          {"IDENTIFIER", "d"},
          {"LE_OP", ""},
          {"IDENTIFIER", "e"},
          {"LOGICAL_AND_OP", ""},
          {"IDENTIFIER", "f"},
          {"LOGICAL_OR_OP", ""},
          {"IDENTIFIER", "g"}}},
        {":;,'+-*/%!&|^={}()<>[]",
         {{":", ""}, {";", ""}, {",", ""}, {"'", ""}, {"+", ""}, {"-", ""}, {"*", ""}, {"/", ""},
          {"%", ""}, {"!", ""}, {"&", ""}, {"|", ""}, {"^", ""}, {"=", ""}, {"{", ""}, {"}", ""},
          {"(", ""}, {")", ""}, {"<", ""}, {">", ""}, {"[", ""}, {"]", ""}}},
    };
    T const prefix = {{"SYMBOLS", ""}, {"ENDLINE", ""}, {"END", ""}, {"CODE", ""}};
    for (auto const& c : cases) {
        T expected = prefix;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(tokens(code + c.text), expected) << c.text;
    }
}

TEST(cog_scanner, reads_symbol_values_as_numbers_or_bare_words) {
    struct value_case {
        std::string text;
        T expected;
    };
    T const head = {{"SYMBOLS", ""}, {"IDENTIFIER", "t"}, {"IDENTIFIER", "n"}, {"=", ""}};
    // After the "=" a whole word is taken: if all of it reads as a number it is one, otherwise it
    // is a STRING_FRAGMENT. So 0x and 1.5.2 are words, unlike 0x1g in code, which splits. The sign
    // belongs to the number here: -0x1f is -31, and a lone - is a word. "end" is no keyword in
    // this place, and a '#' inside a word starts no comment.
    std::vector<value_case> const cases = {
        {"1.5.2", {{"STRING_FRAGMENT", "1.5.2"}}},
        {"door.3do", {{"STRING_FRAGMENT", "door.3do"}}},
        {"-0x1f", {{"INTEGER_LITERAL", "-31"}}},
        {"+12", {{"INTEGER_LITERAL", "12"}}},
        {"-", {{"STRING_FRAGMENT", "-"}}},
        {"-.5", {{"FLOAT_LITERAL", "-0.5"}}},
        {"-3.4028235e38", {{"FLOAT_LITERAL", "-3.40282e+38"}}},
        {"-1e39", {{"FLOAT_LITERAL", "-inf"}}},
        {"3.", {{"FLOAT_LITERAL", "3"}}},
        {"1e2", {{"FLOAT_LITERAL", "100"}}},
        {"0x", {{"STRING_FRAGMENT", "0x"}}},
        {"end", {{"STRING_FRAGMENT", "end"}}},
        {"a#b", {{"STRING_FRAGMENT", "a#b"}}},
    };
    for (auto const& c : cases) {
        T expected = head;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(tokens(symbols + "t n=" + c.text), expected) << c.text;
    }

    scan_result result;
    scan(symbols + "t n=,x", result);
    EXPECT_EQ(reasons(result.report), (std::vector<std::string>{"illegal character ','"}));
    scan_result caret;
    scan(symbols + "t n=^x", caret);
    EXPECT_EQ(reasons(caret.report), (std::vector<std::string>{"illegal character '^'"}));
}

TEST(cog_scanner, follows_the_shape_of_a_symbol_line) {
    // The value may stand on the next line; extensions follow after a comma.
    EXPECT_EQ(tokens(symbols + "thing door=\n  5, nolink\nend"), (T{{"SYMBOLS", ""},
                                                                    {"IDENTIFIER", "thing"},
                                                                    {"IDENTIFIER", "door"},
                                                                    {"=", ""},
                                                                    {"INTEGER_LITERAL", "5"},
                                                                    {"IDENTIFIER", "nolink"},
                                                                    {"ENDLINE", ""},
                                                                    {"END", ""}}));
    // A line ending in "=" takes the next line's first word, and the rest of
    // that line as extensions.
    EXPECT_EQ(tokens(symbols + "model m=\ndoor.3do local desc=x\n"), (T{{"SYMBOLS", ""},
                                                                        {"IDENTIFIER", "model"},
                                                                        {"IDENTIFIER", "m"},
                                                                        {"=", ""},
                                                                        {"STRING_FRAGMENT", "door.3do"},
                                                                        {"IDENTIFIER", "local"},
                                                                        {"IDENTIFIER", "desc"},
                                                                        {"=", ""},
                                                                        {"STRING_FRAGMENT", "x"},
                                                                        {"ENDLINE", ""}}));
    // A comment ends the line at once; its newline gives nothing more.
    EXPECT_EQ(tokens(symbols + "int a // x y\nint b # z\n"), (T{{"SYMBOLS", ""},
                                                                {"IDENTIFIER", "int"},
                                                                {"IDENTIFIER", "a"},
                                                                {"ENDLINE", ""},
                                                                {"IDENTIFIER", "int"},
                                                                {"IDENTIFIER", "b"},
                                                                {"ENDLINE", ""}}));
    // "end" closes the section wherever a word could stand.
    EXPECT_EQ(tokens(symbols + "int a END code x end"), (T{{"SYMBOLS", ""},
                                                           {"IDENTIFIER", "int"},
                                                           {"IDENTIFIER", "a"},
                                                           {"END", ""},
                                                           {"CODE", ""},
                                                           {"IDENTIFIER", "x"},
                                                           {"END", ""}}));
}

TEST(cog_scanner, comments_run_to_the_end_of_the_line_everywhere) {
    // The commented-out flags and end leave no trace. The one ENDLINE is the newline after
    // "symbols"; in the code section a comment gives no ENDLINE, unlike in the symbols section.
    EXPECT_EQ(
        tokens("# flags=1\nsymbols\nend\ncode # x\n// y\nx // z\n# end\nend"),
        (T{{"SYMBOLS", ""}, {"ENDLINE", ""}, {"END", ""}, {"CODE", ""}, {"IDENTIFIER", "x"}, {"END", ""}}));
}

TEST(cog_scanner, unescapes_string_literals) {
    // The escape letter n works in either case, and an escaped quote or backslash stands for the
    // character itself. An empty literal is still a token, with an empty value.
    EXPECT_EQ(tokens(code + "\"a\\nb\\N\\\"\\\\c\" \"\""), (T{{"SYMBOLS", ""},
                                                              {"ENDLINE", ""},
                                                              {"END", ""},
                                                              {"CODE", ""},
                                                              {"STRING_LITERAL", "a\nb\n\"\\c"},
                                                              {"STRING_LITERAL", ""}}));
    // A backslash before a newline continues the literal on the next line.
    EXPECT_EQ(tokens(code + "\"ab\\\ncd\"").back(),
              (std::pair<std::string, std::string>{"STRING_LITERAL", "abcd"}));

    // The literal's location is its closing quote's.
    scan_result result;
    scan(code + "\"xy\"", result);
    EXPECT_EQ(result.lexemes.back(), (lexeme{"STRING_LITERAL", "xy", 4, 5, 4, 5}));
}

TEST(cog_scanner, reports_lexical_errors_and_goes_on) {
    struct error_case {
        std::string text;
        std::vector<error> expected;
        T tokens;
    };
    auto const E = error_level::error;
    auto const at = [](unsigned int fl, unsigned int fc, unsigned int ll, unsigned int lc) {
        return tolm::diagnostics::error_location("internal buffer", fl, fc, ll, lc);
    };
    T const code_tokens = {{"SYMBOLS", ""}, {"ENDLINE", ""}, {"END", ""}, {"CODE", ""}};
    auto with_code = [&](T rest) {
        T list = code_tokens;
        list.insert(list.end(), rest.begin(), rest.end());
        return list;
    };
    // At top level each stray character is an error of its own, so 12 gives two. Inside a string
    // the faulty part is dropped and the literal goes on: the unknown escape covers columns 4 to 5
    // and leaves ab, and a bare newline, reported at column 1 of the next line, also leaves ab. An
    // unterminated string gives no token; its error is at column 7, the last character read. The
    // last case has bytes above 0x7f, reported one by one with the raw byte in the message.
    std::vector<error_case> const cases = {
        // Top level knows only its three keywords, "=" and hexadecimal numbers.
        {"12 ab",
         {{E, "scanner", "illegal character '1'", at(1, 0, 1, 0)},
          {E, "scanner", "illegal character '2'", at(1, 1, 1, 1)},
          {E, "scanner", "illegal character 'a'", at(1, 3, 1, 3)},
          {E, "scanner", "illegal character 'b'", at(1, 4, 1, 4)}},
         {}},
        {"flagsx", {{E, "scanner", "illegal character 'x'", at(1, 5, 1, 5)}}, {{"FLAGS", ""}}},
        {code + "a . $",
         {{E, "scanner", "illegal character '.'", at(4, 4, 4, 4)},
          {E, "scanner", "illegal character '$'", at(4, 6, 4, 6)}},
         with_code({{"IDENTIFIER", "a"}})},
        {code + "\"a\\tb\"",
         {{E, "scanner", "unknown escape sequence '\\t'", at(4, 4, 4, 5)}},
         with_code({{"STRING_LITERAL", "ab"}})},
        {code + "\"a\nb\"",
         {{E, "scanner", "unescaped newline in string", at(5, 1, 5, 1)}},
         with_code({{"STRING_LITERAL", "ab"}})},
        {code + "x \"abc",
         {{E, "scanner", "unexpected end of file in string", at(4, 7, 4, 7)}},
         with_code({{"IDENTIFIER", "x"}})},
        {code + "\xe9\x80",
         {{E, "scanner", "illegal character '\xe9'", at(4, 2, 4, 2)},
          {E, "scanner", "illegal character '\x80'", at(4, 3, 4, 3)}},
         code_tokens},
    };
    for (auto const& c : cases) {
        scan_result result;
        scan(c.text, result);
        std::vector<std::pair<std::string, std::string>> list;
        for (auto const& l : result.lexemes) {
            list.emplace_back(l.token, l.value);
        }
        EXPECT_EQ(list, c.tokens) << c.text;
        auto const& errors = result.report.get_errors();
        // An unequal count must end the test here, since the loop below indexes both lists with
        // the same i.
        ASSERT_EQ(errors.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].level, c.expected[i].level) << c.text;
            EXPECT_EQ(errors[i].stage, c.expected[i].stage) << c.text;
            EXPECT_EQ(errors[i].reason, c.expected[i].reason) << c.text;
            EXPECT_EQ(errors[i].location, c.expected[i].location) << c.text;
        }
    }
}

TEST(cog_scanner, keeps_returning_the_end_after_an_unterminated_string) {
    tolm::text::source source(code + "\"abc");
    tolm::cog::ast::factory factory;
    stored_report report;
    instance driver(source, factory, report);
    GRA_STYPE value;
    tolm::text::location location;
    EXPECT_EQ(gra_lex(&value, &location, driver.get_scanner()), TOKEN_SYMBOLS);
    EXPECT_EQ(gra_lex(&value, &location, driver.get_scanner()), TOKEN_ENDLINE);
    EXPECT_EQ(gra_lex(&value, &location, driver.get_scanner()), TOKEN_END);
    EXPECT_EQ(gra_lex(&value, &location, driver.get_scanner()), TOKEN_CODE);
    // scan stops at the first 0, so gra_lex is called directly here. Further calls after the end
    // must keep giving 0, and the error must not be reported again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gra_lex(&value, &location, driver.get_scanner()), 0);
    }
    EXPECT_EQ(reasons(report), (std::vector<std::string>{"unexpected end of file in string"}));
}

TEST(cog_scanner, a_zero_byte_ends_the_input) {
    std::string text = code + "a";
    // Added as a single char, because a zero inside a string literal would cut the text short on
    // conversion to std::string. The scanner stops at this byte, so b and c do not appear.
    text += '\0';
    text += "b c";
    EXPECT_EQ(tokens(text),
              (T{{"SYMBOLS", ""}, {"ENDLINE", ""}, {"END", ""}, {"CODE", ""}, {"IDENTIFIER", "a"}}));
}

TEST(cog_scanner, refuses_a_token_beyond_the_limit_and_ends_the_input) {
    std::size_t const limit = instance::max_token_length;

    // A name of exactly the limit is one token.
    scan_result longest;
    scan(code + std::string(limit, 'a') + " b", longest);
    ASSERT_EQ(longest.lexemes.size(), 6u);
    EXPECT_EQ(longest.lexemes[4].value.size(), limit);
    EXPECT_EQ(longest.lexemes[5].value, "b");
    EXPECT_EQ(longest.report.get_error_count(), 0u);

    // One more, in code or as a symbol value, is an error and the end.
    for (std::string const& prefix : {code, symbols + "model m="}) {
        scan_result result;
        scan(prefix + std::string(limit + 1, 'a') + " b c", result);
        EXPECT_EQ(reasons(result.report), (std::vector<std::string>{"token too long"})) << prefix;
        for (auto const& l : result.lexemes) {
            // No piece of the long name may come through as a token: 10 characters is more than
            // the prefixes hold, whose longest name is "model", and far less than the limit.
            EXPECT_LT(l.value.size(), 10u);
        }
    }

    // A megabyte name, and a megabyte string literal, likewise.
    scan_result name;
    scan(code + std::string(1 << 20, 'x'), name);
    EXPECT_EQ(reasons(name.report), (std::vector<std::string>{"token too long"}));
    EXPECT_EQ(name.lexemes.size(), 4u);

    scan_result literal;
    scan(code + "\"" + std::string(1 << 20, 'y') + "\" z", literal);
    EXPECT_EQ(reasons(literal.report), (std::vector<std::string>{"token too long"}));
    // Just the four tokens of the prefix: neither the literal nor the z behind it comes through.
    EXPECT_EQ(literal.lexemes.size(), 4u);
    ASSERT_EQ(literal.report.get_errors().size(), 1u);
    // The opening quote is at column 2, so column 8195 holds character 8193 of the literal, the
    // first one past a limit of 8192. The column is written out as a number and has to follow if
    // max_token_length changes.
    EXPECT_EQ(literal.report.get_errors()[0].location,
              tolm::diagnostics::error_location("internal buffer", 4, 8195, 4, 8195));

    // A literal of exactly the limit passes.
    scan_result full;
    scan(code + "\"" + std::string(limit, 'y') + "\"", full);
    ASSERT_EQ(full.lexemes.size(), 5u);
    EXPECT_EQ(full.lexemes[4].value.size(), limit);
    EXPECT_EQ(full.report.get_error_count(), 0u);
}

TEST(cog_scanner, long_comments_and_many_short_tokens_pass) {
    scan_result comment;
    scan(code + "# " + std::string(1 << 20, 'c') + "\nx", comment);
    EXPECT_EQ(comment.report.get_error_count(), 0u);
    EXPECT_EQ(comment.lexemes.back().value, "x");

    std::string many = code;
    for (int i = 0; i < 20000; ++i) {
        many += "ab ";
    }
    scan_result result;
    // Four prefix tokens and 20000 names make 20004, and the end takes one more call, so the
    // default limit of 1000 would run out.
    scan(many, result, 30000);
    EXPECT_EQ(result.lexemes.size(), 20004u);
    EXPECT_EQ(result.report.get_error_count(), 0u);
}

// Before its first token the scanner has no buffer: setting the counters is an
// internal failure, which ends the process with status 2 and the scanner's
// own text on the standard error stream.
TEST(cog_scanner_death_test, internal_failures_exit_with_status_2) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    tolm::text::source source(code);
    tolm::cog::ast::factory factory;
    stored_report report;
    instance driver(source, factory, report);
    // The call runs in a child process, so the driver here stays untouched and still has no buffer
    // for the second check. No token may be read before these lines, as the first one would create
    // the buffer. The pattern is anchored at both ends, so other output on the standard error
    // stream makes the check fail.
    EXPECT_EXIT(gra_set_lineno(1, driver.get_scanner()), testing::ExitedWithCode(2),
                "^gra_set_lineno called with no buffer\n$");
    EXPECT_EXIT(gra_set_column(1, driver.get_scanner()), testing::ExitedWithCode(2),
                "^gra_set_column called with no buffer\n$");
}
