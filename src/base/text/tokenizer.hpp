#pragma once

#include "base/diagnostics/report.hpp"
#include "base/text/number.hpp"
#include "base/text/source.hpp"
#include "base/text/token.hpp"

#include <cstring>
#include <string>
#include <string_view>

namespace tolm::text {

// The line-oriented tokenizer of the game's text formats. It scans the
// source's text in place through a cursor; the zero byte that ends the text
// stops every scan, so no scan needs a bound of its own.
class tokenizer {
public:
    tokenizer(source& input, diagnostics::report& report);

    void get_token(token& out);

    // The next token's numeric value as int, unsigned int or float, as
    // get_token and token::get_numeric_value give it, without keeping the
    // token.
    template <typename T>
    T get_number();

    // Reads characters after the skip until pred holds for the current one.
    template <typename PredT>
    void get_delimited_string(token& out, PredT const& pred) {
        skip_whitespace();
        start_token(out);
        char const* const first = cursor;
        char const* p = first;
        for (char c; (c = *p) != '\0' && !pred(c);) {
            ++p;
            if (c == '\n') {
                ++line;
                line_start = p;
            }
        }
        cursor = p;
        out.value.append(first, static_cast<std::size_t>(p - first));
        out.type = token_type::string;
        end_token(out);
    }

    void skip_to_next_line();

    // Checking operations: read into the internal token; on failure report
    // with stage "tokenizer" and throw tokenizer_assertion_exception.
    std::string const& get_identifier();
    std::string const& get_string_literal();
    std::string const& get_space_delimited_string();
    void assert_identifier(std::string_view name);
    void assert_punctuator(std::string_view text);
    void assert_label(std::string_view name);
    void assert_end_of_file();

    // The bytes from the cursor to the end of the text: no more tokens than
    // this are left.
    std::size_t get_rest_size() const { return static_cast<std::size_t>(end - cursor); }

    void set_line_mode(bool on) { line_mode = on; }
    bool get_line_mode() const { return line_mode; }
    token const& get_internal_token() const { return internal_token; }

private:
    // The cursor has just passed a newline.
    void start_line() {
        ++line;
        line_start = cursor;
    }
    unsigned int column() const { return static_cast<unsigned int>(cursor - line_start) + 1; }
    // The newline at or after p, or the closing zero when the text has none
    // left.
    char const* line_end(char const* p) const {
        void const* const newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        return newline != nullptr ? static_cast<char const*>(newline) : end;
    }

    void skip();
    void skip_whitespace();
    void start_location(token& out) const;
    void start_token(token& out) const;
    void end_token(token& out) const;
    void set_text(std::string& value, char const* first, std::size_t size) const;
    bool at_number() const;
    token_type scan_number();
    bool scan_decimal(decimal_digits& d);
    [[gnu::noinline]] void read_string_literal(token& out);
    [[gnu::noinline, gnu::cold]] void read_unrecognized(token& out);
    [[noreturn]] void fail() const;

    diagnostics::report& report;
    source& input;
    // The current character; the one after it is cursor[1] unless the
    // current one is the closing zero.
    char const* cursor;
    char const* end;        // the closing zero
    char const* line_start; // the first character of the current line
    unsigned int line = 1;
    token internal_token;
    bool line_mode = false;
};

extern template int tokenizer::get_number<int>();
extern template unsigned int tokenizer::get_number<unsigned int>();
extern template float tokenizer::get_number<float>();

} // namespace tolm::text
