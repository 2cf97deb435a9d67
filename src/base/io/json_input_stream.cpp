/*
 * Splits a byte stream into JSON tokens with one character of lookahead, and converts the current
 * token to a number on request. The constructor loads the first character and the first token;
 * from then on each advance_token call starts at the lookahead and leaves it on the first
 * character after the token. The conversions and assert_token only look at the stored token, so
 * they can be repeated and never move the stream. The order of tokens is not checked here: that is
 * left to the caller.
 */
#include "base/io/json_input_stream.hpp"
#include "base/io/exception.hpp"
#include "base/text/character_class.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

namespace tolm::io {

namespace {

// Conversions look at no more than this many leading characters.
std::size_t const max_scanned_characters = 1024;

bool is_word_character(char c) {
    return text::is_alnum(c) || c == '_';
}

// The scanned part of a token; an optional sign, which from_chars does not
// take itself, is split off.
struct number_text {
    bool negative = false;
    std::string_view digits;
};

// Splits "-12" into negative and "12". The view points into the token, so it is valid only until
// the token changes. The sign counts towards the character limit.
number_text scanned_number(std::string const& token) {
    number_text result;
    std::string_view text(token.data(), std::min(token.size(), max_scanned_characters));
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    result.digits = text;
    return result;
}

} // namespace

// The lookahead must be filled before the first token is scanned. A malformed first token
// therefore throws from the constructor.
json_input_stream::json_input_stream(input_stream& stream) : stream(stream) {
    read_character();
    advance_token();
}

void json_input_stream::read_character() {
    if (stream.at_end()) {
        lookahead = 0;
        return;
    }
    // A failed read counts as the end of the input, so it surfaces as a format error only where a
    // token is cut short, such as inside a string. Other exceptions pass through.
    try {
        stream.read(&lookahead, 1);
    } catch (file_read_exception const&) {
        lookahead = 0;
    }
}

void json_input_stream::advance_token() {
    token.clear();
    while (text::is_space(lookahead)) {
        read_character();
    }
    if (lookahead == 0) {
        return;
    }

    char const first = lookahead;
    read_character();

    // strchr would also match the terminating zero of the list, but a zero character has already
    // returned above.
    if (std::strchr("{}[],:", first) != nullptr) {
        token.push_back(first);
        return;
    }

    if (first == '"') {
        for (;;) {
            char const c = lookahead;
            // The input ended before the closing quote.
            if (c == 0) {
                throw json_invalid_format_exception();
            }
            // The character is consumed before it is examined, so on the closing quote the
            // lookahead already stands behind the string.
            read_character();
            if (c == '"') {
                return;
            }
            if (c != '\\') {
                token.push_back(c);
                continue;
            }
            char const escape = lookahead;
            if (escape == 0) {
                throw json_invalid_format_exception();
            }
            read_character();
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                token.push_back(escape);
                break;
            case 'b':
                token.push_back('\b');
                break;
            case 'f':
                token.push_back('\f');
                break;
            case 'n':
                token.push_back('\n');
                break;
            case 'r':
                token.push_back('\r');
                break;
            case 't':
                token.push_back('\t');
                break;
            default:
                throw json_invalid_format_exception();
            }
        }
    }

    if (text::is_alpha(first) || first == '_') {
        token.push_back(first);
        while (is_word_character(lookahead)) {
            token.push_back(lookahead);
            read_character();
        }
        // Checked only once the whole word is read, so "nullx" is refused as one word rather than
        // split into "null" and a rest.
        if (token != "true" && token != "false" && token != "null") {
            throw json_invalid_format_exception();
        }
        return;
    }

    // A number: [+-] digit digits [. digits] [(e|E) [+-] digits]
    if (!text::is_digit(first) && first != '+' && first != '-') {
        throw json_invalid_format_exception();
    }
    token.push_back(first);
    // A sign needs a digit right after it, so "-" and "-.5" are refused.
    if (!text::is_digit(first)) {
        if (!text::is_digit(lookahead)) {
            throw json_invalid_format_exception();
        }
        token.push_back(lookahead);
        read_character();
    }
    while (text::is_digit(lookahead)) {
        token.push_back(lookahead);
        read_character();
    }
    // The digits after the point may be missing: "1." is taken as a token, and so is "1e" below.
    if (lookahead == '.') {
        token.push_back(lookahead);
        read_character();
        while (text::is_digit(lookahead)) {
            token.push_back(lookahead);
            read_character();
        }
    }
    if (lookahead == 'e' || lookahead == 'E') {
        token.push_back(lookahead);
        read_character();
        if (lookahead == '+' || lookahead == '-') {
            token.push_back(lookahead);
            read_character();
        }
        while (text::is_digit(lookahead)) {
            token.push_back(lookahead);
            read_character();
        }
    }
}

// Compares without advancing; the caller moves on to the next token itself.
void json_input_stream::assert_token(char const* text) const {
    if (token != text) {
        throw json_invalid_format_exception();
    }
}

long long json_input_stream::read_integer() const {
    number_text const number = scanned_number(token);
    if (number.digits.empty() || !text::is_digit(number.digits.front())) {
        throw json_invalid_format_exception();
    }
    // The magnitude is read unsigned so that the most negative value fits;
    // a value outside the signed 64-bit range is refused.
    unsigned long long magnitude = 0;
    // Stops at the first character that is not a digit, so the token "12.5" gives 12 and "1e3"
    // gives 1.
    auto const scanned =
        std::from_chars(number.digits.data(), number.digits.data() + number.digits.size(), magnitude);
    unsigned long long const limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The limit is 9223372036854775807; a negative number may have a magnitude one larger.
    if (scanned.ec != std::errc() || magnitude > limit + (number.negative ? 1U : 0U)) {
        throw json_invalid_format_exception();
    }
    if (number.negative) {
        // The magnitude 9223372036854775808 does not fit a long long, so it cannot be converted
        // and then negated like the others.
        return magnitude == limit + 1U ? std::numeric_limits<long long>::min()
                                       : -static_cast<long long>(magnitude);
    }
    return static_cast<long long>(magnitude);
}

double json_input_stream::read_double() const {
    number_text const number = scanned_number(token);
    std::string_view const digits = number.digits;
    // Decimal numbers only: no infinities, NaNs or hexadecimal forms.
    bool const starts_with_number =
        !digits.empty() && (text::is_digit(digits.front()) ||
                            (digits.front() == '.' && digits.size() > 1 && text::is_digit(digits[1])));
    if (!starts_with_number) {
        throw json_invalid_format_exception();
    }
    // from_chars is locale-independent; a value beyond the range of double
    // (overflow, or a non-zero value that underflows) is refused.
    double value = 0.0;
    auto const scanned =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (scanned.ec != std::errc()) {
        throw json_invalid_format_exception();
    }
    // The sign is put back last, so "-0" gives negative zero.
    return number.negative ? -value : value;
}

} // namespace tolm::io
