#pragma once

#include "base/io/input_stream.hpp"

#include <string>

namespace tolm::io {

// A pull tokenizer for JSON text. It always holds one current token; the
// parser advances it and decides what it expects. Malformed text throws
// json_invalid_format_exception.
class json_input_stream {
public:
    explicit json_input_stream(input_stream& stream);

    // Replaces the current token by the next one; empty once the input ends.
    void advance_token();

    // The current token: punctuation, a word, a number as written, or a
    // string's text with its escapes resolved and without its quotes.
    std::string const& get_token() const { return token; }

    void assert_token(char const* text) const;

    // The longest leading decimal integer of the token.
    long long read_integer() const;
    // The leading decimal floating-point number of the token.
    double read_double() const;

private:
    void read_character();

    input_stream& stream;
    // The next unread byte; 0 once the input has ended.
    char lookahead = 0;
    std::string token;
};

} // namespace tolm::io
