#include "base/text/tokenizer.hpp"
#include "base/diagnostics/helper.hpp"
#include "base/text/character_class.hpp"
#include "base/text/exception.hpp"
#include "base/text/number.hpp"

#include <boost/format.hpp>

#include <type_traits>

namespace tolm::text {

namespace {

char const* const stage = "tokenizer";

// The text of a character that starts no token, readable in a diagnostic.
std::string describe_character(char c) {
    auto const byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
        return std::string(1, c);
    }
    return (boost::format("\\x%02x") % static_cast<unsigned int>(byte)).str();
}

// Equal texts, compared in place: the texts compared are a character or two,
// too short to pay for a call.
bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// Runs of digits and of word characters; a run ends at the closing zero at
// the latest, as no class holds it.
inline char const* digits_end(char const* p) {
    while (has_class(*p, digit_bit)) {
        ++p;
    }
    return p;
}

inline char const* word_end(char const* p) {
    while (has_class(*p, word_bit)) {
        ++p;
    }
    return p;
}

} // namespace

tokenizer::tokenizer(source& input, diagnostics::report& report) : report(report), input(input) {
    std::string_view const text = input.get_rest();
    cursor = text.data();
    end = text.data() + text.size();
    line_start = cursor;
}

// The scans below run on a local copy of the cursor: the characters they
// read could alias the tokenizer's own fields, so a scan through the member
// would reload it after every step.

[[gnu::always_inline]] inline void tokenizer::skip() {
    char const* p = cursor;
    for (;;) {
        char const c = *p;
        if (has_class(c, space_bit)) {
            if (c == '\n') {
                if (line_mode) {
                    break;
                }
                ++line;
                line_start = p + 1;
            }
            ++p;
        } else if (c == '#') {
            p = line_end(p);
        } else {
            break;
        }
    }
    cursor = p;
}

void tokenizer::skip_whitespace() {
    skip();
}

void tokenizer::start_location(token& out) const {
    out.location.filename = &input.filename;
    out.location.first_line = line;
    out.location.first_col = column();
}

void tokenizer::start_token(token& out) const {
    out.value.clear();
    start_location(out);
}

// A short text is copied as a fixed 15 bytes and cut to its length, which
// needs neither a call nor a branch on the length; the 15 bytes must lie at
// or before the closing zero.
[[gnu::always_inline]] inline void tokenizer::set_text(std::string& value, char const* first,
                                                       std::size_t size) const {
    value.clear();
    if (size <= 15 && end - first >= 14) {
        value.append(first, 15);
        value.resize(size);
    } else {
        value.append(first, size);
    }
}

void tokenizer::end_token(token& out) const {
    out.location.last_line = line;
    out.location.last_col = column();
}

void tokenizer::get_token(token& out) {
    skip();
    char const* const first = cursor;
    start_location(out);
    unsigned int const first_col = out.location.first_col;

    // A word, a number or a punctuator lies on one line: its end gives its
    // last column, and its text is taken in one piece.
    char const c = *first;
    char const* p;
    if (has_class(c, alpha_bit) || c == '_') {
        out.type = token_type::identifier;
        p = word_end(first + 1);
    } else if (at_number()) {
        out.type = scan_number();
        p = cursor;
    } else if (has_class(c, punct_bit) && c != '"') {
        out.type = token_type::punctuator;
        p = first + 1;
    } else {
        out.value.clear();
        if (c == '\0') {
            out.type = token_type::end_of_file;
        } else if (c == '\n') {
            out.type = token_type::end_of_line;
            ++cursor;
            start_line();
        } else if (c == '"') {
            read_string_literal(out);
            return;
        } else {
            read_unrecognized(out);
            return;
        }
        end_token(out);
        return;
    }
    cursor = p;
    set_text(out.value, first, static_cast<std::size_t>(p - first));
    out.location.last_line = line;
    out.location.last_col = first_col + static_cast<unsigned int>(p - first);
}

// A character that starts no token is reported and consumed, so that a
// reader skipping tokens always reaches the end of the text.
void tokenizer::read_unrecognized(token& out) {
    char const c = *cursor;
    out.type = token_type::error;
    out.value.push_back(c);
    ++cursor;
    end_token(out);
    diagnostics::helper::unrecognized_input(report, describe_character(c), out.location);
}

// Moves the cursor past the number that starts there and gives its type.
[[gnu::always_inline]] inline token_type tokenizer::scan_number() {
    char const* p = cursor;
    if (*p == '-') {
        ++p;
    }

    token_type type = token_type::integer;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        type = token_type::hex_integer;
        p += 2;
        while (has_class(*p, xdigit_bit)) {
            ++p;
        }
    } else {
        p = digits_end(p);
        if (p[0] == '.' && has_class(p[1], digit_bit)) {
            type = token_type::real;
            p = digits_end(p + 2);
        }
        if (*p == 'e' || *p == 'E') {
            type = token_type::real;
            ++p;
            if (*p == '+' || *p == '-') {
                ++p;
            }
            while (has_class(*p, digit_bit)) {
                ++p;
            }
        }
    }
    cursor = p;
    return type;
}

bool tokenizer::at_number() const {
    return has_class(cursor[0], digit_bit) || (cursor[0] == '-' && has_class(cursor[1], digit_bit));
}

// Moves the cursor past a plain decimal (digits, perhaps a point and digits)
// that starts there, reading its digits; false, with the cursor left, for a
// hexadecimal number or one with an exponent.
[[gnu::always_inline]] inline bool tokenizer::scan_decimal(decimal_digits& d) {
    char const* p = cursor;
    d.negative = *p == '-';
    if (d.negative) {
        ++p;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return false;
    }
    char const* const first = p;
    for (unsigned digit; (digit = unsigned(*p - '0')) < 10; ++p) {
        d.digits = d.digits * 10 + digit;
    }
    d.count = static_cast<std::size_t>(p - first);
    if (p[0] == '.' && has_class(p[1], digit_bit)) {
        char const* const point = ++p;
        for (unsigned digit; (digit = unsigned(*p - '0')) < 10; ++p) {
            d.digits = d.digits * 10 + digit;
        }
        d.fraction = static_cast<std::size_t>(p - point);
        d.count += d.fraction;
    }
    if (*p == 'e' || *p == 'E') {
        return false;
    }
    cursor = p;
    return true;
}

template <typename T>
T tokenizer::get_number() {
    skip();
    if (!at_number()) {
        // Anything else is read as a token, with its diagnostics, and has no
        // numeric value.
        token other;
        get_token(other);
        return other.get_numeric_value<T>();
    }
    // A plain decimal's digits decide its value at once unless it is long.
    char const* const first = cursor;
    decimal_digits d;
    if (scan_decimal(d)) {
        if constexpr (std::is_same_v<T, float>) {
            float value;
            if (exact_float(d, value)) {
                return value;
            }
        } else {
            if (d.fraction == 0 && d.count <= 19) {
                return fit_integer<T>(d.negative, d.digits);
            }
        }
        token_type const type = d.fraction == 0 ? token_type::integer : token_type::real;
        return parse_number<T>(type, std::string_view(first, static_cast<std::size_t>(cursor - first)));
    }
    token_type const type = scan_number();
    return parse_number<T>(type, std::string_view(first, static_cast<std::size_t>(cursor - first)));
}

template int tokenizer::get_number<int>();
template unsigned int tokenizer::get_number<unsigned int>();
template float tokenizer::get_number<float>();

void tokenizer::read_string_literal(token& out) {
    ++cursor;
    for (;;) {
        // A run of plain characters goes in at once.
        char const* const run = cursor;
        while (*cursor != '"' && *cursor != '\\' && *cursor != '\0' && *cursor != '\n') {
            ++cursor;
        }
        out.value.append(run, static_cast<std::size_t>(cursor - run));

        switch (*cursor) {
        case '"':
            ++cursor;
            out.type = token_type::string;
            end_token(out);
            return;
        case '\0':
            out.type = token_type::error;
            end_token(out);
            diagnostics::helper::unexpected_end_of_file_in_string(report, stage, out.location);
            return;
        case '\n':
            out.type = token_type::error;
            end_token(out);
            diagnostics::helper::unexpected_end_of_line_in_string(report, stage, out.location);
            return;
        default:
            break;
        }

        // A backslash: the character after it decides.
        ++cursor;
        switch (*cursor) {
        case 'n':
            out.value.push_back('\n');
            break;
        case 't':
            out.value.push_back('\t');
            break;
        case '\\':
        case '"':
        case '\'':
            out.value.push_back(*cursor);
            break;
        case '\n':
            // The literal goes on on the next line.
            ++cursor;
            start_line();
            continue;
        default:
            // An unknown escape ends the literal at once, without a diagnostic.
            out.type = token_type::error;
            end_token(out);
            return;
        }
        ++cursor;
    }
}

void tokenizer::skip_to_next_line() {
    cursor = line_end(cursor);
}

void tokenizer::fail() const {
    throw tokenizer_assertion_exception();
}

std::string const& tokenizer::get_identifier() {
    get_token(internal_token);
    if (internal_token.type != token_type::identifier) {
        diagnostics::helper::expected(report, stage, "identifier", internal_token.location);
        fail();
    }
    return internal_token.value;
}

std::string const& tokenizer::get_string_literal() {
    get_token(internal_token);
    if (internal_token.type != token_type::string) {
        diagnostics::helper::expected_string(report, stage, internal_token.location);
        fail();
    }
    return internal_token.value;
}

std::string const& tokenizer::get_space_delimited_string() {
    get_delimited_string(internal_token, is_space);
    if (internal_token.value.empty()) {
        diagnostics::helper::expected(report, stage, "filename", internal_token.location);
        fail();
    }
    return internal_token.value;
}

void tokenizer::assert_identifier(std::string_view name) {
    get_token(internal_token);
    if (internal_token.type != token_type::identifier || !equal_ignoring_case(internal_token.value, name)) {
        diagnostics::helper::expected_identifier(report, stage, internal_token.value, std::string(name),
                                                 internal_token.location);
        fail();
    }
}

void tokenizer::assert_punctuator(std::string_view text) {
    get_token(internal_token);
    if (internal_token.type != token_type::punctuator || !same_text(internal_token.value, text)) {
        diagnostics::helper::expected_punctuator(report, stage, internal_token.value, std::string(text),
                                                 internal_token.location);
        fail();
    }
}

void tokenizer::assert_label(std::string_view name) {
    get_token(internal_token);
    if (internal_token.type != token_type::identifier || !equal_ignoring_case(internal_token.value, name)) {
        diagnostics::helper::expected_label(report, stage, internal_token.value, std::string(name),
                                            internal_token.location);
        fail();
    }
    get_token(internal_token);
    if (internal_token.type != token_type::punctuator || internal_token.value != ":") {
        diagnostics::helper::expected_label(report, stage, internal_token.value, ":",
                                            internal_token.location);
        fail();
    }
}

void tokenizer::assert_end_of_file() {
    get_token(internal_token);
    if (internal_token.type != token_type::end_of_file) {
        diagnostics::helper::expected_end_of_file(report, stage, internal_token.value,
                                                  internal_token.location);
        fail();
    }
}

} // namespace tolm::text
