#pragma once

#include "base/diagnostics/report.hpp"
#include "base/text/source.hpp"
#include "base/text/token.hpp"

#include <string>

namespace tolm::text {

// The line-oriented tokenizer of the game's text formats.
class tokenizer {
public:
    tokenizer(source& input, diagnostics::report& report);

    void get_token(token& out);

    // Reads characters after the skip until pred holds for the current one.
    template <typename PredT>
    void get_delimited_string(token& out, PredT const& pred) {
        skip_whitespace();
        start_token(out);
        while (current != '\0' && !pred(current)) {
            out.value.push_back(current);
            advance();
        }
        out.type = token_type::string;
        end_token(out);
    }

    void skip_to_next_line();

    // Checking operations: read into the internal token; on failure report
    // with stage "tokenizer" and throw tokenizer_assertion_exception.
    std::string const& get_identifier();
    std::string const& get_string_literal();
    std::string const& get_space_delimited_string();
    void assert_identifier(std::string const& name);
    void assert_punctuator(std::string const& text);
    void assert_label(std::string const& name);
    void assert_end_of_file();

    void set_line_mode(bool on) { line_mode = on; }
    bool get_line_mode() const { return line_mode; }
    token const& get_internal_token() const { return internal_token; }

private:
    void advance();
    void skip_whitespace();
    void start_token(token& out) const;
    void end_token(token& out) const;
    void read_number(token& out);
    void read_string_literal(token& out);
    [[noreturn]] void fail() const;

    diagnostics::report& report;
    char current;
    char next;
    source& input;
    unsigned int line = 1;
    unsigned int column = 1;
    token internal_token;
    bool line_mode = false;
};

} // namespace tolm::text
