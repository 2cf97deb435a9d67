#include "base/text/tokenizer.hpp"
#include "base/diagnostics/helper.hpp"
#include "base/text/character_class.hpp"
#include "base/text/exception.hpp"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/format.hpp>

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

} // namespace

tokenizer::tokenizer(source& input, diagnostics::report& report) : report(report), input(input) {
    current = input.get_next();
    next = current == '\0' ? '\0' : input.get_next();
}

void tokenizer::advance() {
    ++column;
    if (current == '\n') {
        ++line;
        column = 1;
    }
    current = next;
    // Once the text has ended nothing more is read.
    next = current == '\0' ? '\0' : input.get_next();
}

void tokenizer::skip_whitespace() {
    while (current != '\0' && (!line_mode || current != '\n')) {
        if (is_space(current)) {
            advance();
        } else if (current == '#') {
            while (current != '\0' && current != '\n') {
                advance();
            }
        } else {
            break;
        }
    }
}

void tokenizer::start_token(token& out) const {
    out.value.clear();
    out.location.filename = &input.filename;
    out.location.first_line = line;
    out.location.first_col = column;
}

void tokenizer::end_token(token& out) const {
    out.location.last_line = line;
    out.location.last_col = column;
}

void tokenizer::get_token(token& out) {
    skip_whitespace();
    start_token(out);

    if (current == '\0') {
        out.type = token_type::end_of_file;
    } else if (current == '\n') {
        out.type = token_type::end_of_line;
        advance();
    } else if (current == '"') {
        read_string_literal(out);
        return;
    } else if (is_alpha(current) || current == '_') {
        out.type = token_type::identifier;
        while (is_alnum(current) || current == '_') {
            out.value.push_back(current);
            advance();
        }
    } else if (is_digit(current) || (current == '-' && is_digit(next))) {
        read_number(out);
    } else if (!is_punct(current)) {
        // A character that starts no token is reported and consumed, so that a
        // reader skipping tokens always reaches the end of the text.
        out.type = token_type::error;
        out.value.push_back(current);
        advance();
        end_token(out);
        diagnostics::helper::unrecognized_input(report, describe_character(out.value.front()), out.location);
        return;
    } else {
        out.type = token_type::punctuator;
        out.value.push_back(current);
        advance();
    }
    end_token(out);
}

void tokenizer::read_number(token& out) {
    if (current == '-') {
        out.value.push_back(current);
        advance();
    }

    if (current == '0' && (next == 'x' || next == 'X')) {
        out.type = token_type::hex_integer;
        out.value.push_back(current);
        advance();
        out.value.push_back(current);
        advance();
        while (is_xdigit(current)) {
            out.value.push_back(current);
            advance();
        }
        return;
    }

    out.type = token_type::integer;
    while (is_digit(current)) {
        out.value.push_back(current);
        advance();
    }

    if (current == '.' && is_digit(next)) {
        out.type = token_type::real;
        out.value.push_back(current);
        advance();
        while (is_digit(current)) {
            out.value.push_back(current);
            advance();
        }
    }

    if (current == 'e' || current == 'E') {
        out.type = token_type::real;
        out.value.push_back(current);
        advance();
        if (current == '+' || current == '-') {
            out.value.push_back(current);
            advance();
        }
        while (is_digit(current)) {
            out.value.push_back(current);
            advance();
        }
    }
}

void tokenizer::read_string_literal(token& out) {
    advance();
    for (;;) {
        if (current == '"') {
            advance();
            out.type = token_type::string;
            end_token(out);
            return;
        }
        if (current == '\\') {
            advance();
            switch (current) {
            case 'n':
                out.value.push_back('\n');
                break;
            case 't':
                out.value.push_back('\t');
                break;
            case '\\':
            case '"':
            case '\'':
                out.value.push_back(current);
                break;
            case '\n':
                break;
            default:
                // An unknown escape ends the literal at once, without a diagnostic.
                out.type = token_type::error;
                end_token(out);
                return;
            }
            advance();
            continue;
        }
        if (current == '\0') {
            out.type = token_type::error;
            end_token(out);
            diagnostics::helper::unexpected_end_of_file_in_string(report, stage, out.location);
            return;
        }
        if (current == '\n') {
            out.type = token_type::error;
            end_token(out);
            diagnostics::helper::unexpected_end_of_line_in_string(report, stage, out.location);
            return;
        }
        out.value.push_back(current);
        advance();
    }
}

void tokenizer::skip_to_next_line() {
    while (current != '\0' && current != '\n') {
        advance();
    }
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

void tokenizer::assert_identifier(std::string const& name) {
    get_token(internal_token);
    if (internal_token.type != token_type::identifier || !boost::iequals(internal_token.value, name)) {
        diagnostics::helper::expected_identifier(report, stage, internal_token.value, name,
                                                 internal_token.location);
        fail();
    }
}

void tokenizer::assert_punctuator(std::string const& text) {
    get_token(internal_token);
    if (internal_token.type != token_type::punctuator || internal_token.value != text) {
        diagnostics::helper::expected_punctuator(report, stage, internal_token.value, text,
                                                 internal_token.location);
        fail();
    }
}

void tokenizer::assert_label(std::string const& name) {
    get_token(internal_token);
    if (internal_token.type != token_type::identifier || !boost::iequals(internal_token.value, name)) {
        diagnostics::helper::expected_label(report, stage, internal_token.value, name,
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
