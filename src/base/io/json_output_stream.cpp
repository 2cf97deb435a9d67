#include "base/io/json_output_stream.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace tolm::io {

json_output_stream::json_output_stream(output_stream& stream) : stream(stream), states(1) {}

void json_output_stream::write(char const* text, std::size_t size) {
    stream.write(text, static_cast<unsigned int>(size));
}

void json_output_stream::print_json_escaped_string(char const* text) {
    std::string escaped = "\"";
    for (char const* c = text; *c != 0; ++c) {
        switch (*c) {
        case '"':
            escaped += "\\\"";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        case '\b':
            escaped += "\\b";
            break;
        case '\f':
            escaped += "\\f";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            escaped += *c;
            break;
        }
    }
    escaped += '"';
    write(escaped.data(), escaped.size());
}

void json_output_stream::print_integer(long long value) {
    // The magnitude is taken unsigned, so the most negative value has one too.
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        magnitude = 0U - magnitude;
    }
    char digits[24];
    char* first = digits + sizeof(digits);
    do {
        *--first = static_cast<char>('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0U);
    if (value < 0) {
        *--first = '-';
    }
    write(first, static_cast<std::size_t>(digits + sizeof(digits) - first));
}

void json_output_stream::print_double(double value) {
    // The text of "%#.16g", built locale-independently: sixteen significant
    // digits, in exponent form when the decimal exponent is below -4 or from
    // 16 up, otherwise in fixed form with a decimal point.
    int const precision = 16;
    char text[128];
    auto const scientific =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific, precision - 1);
    std::size_t length = static_cast<std::size_t>(scientific.ptr - text);
    if (!std::isfinite(value)) {
        write(text, length);
        return;
    }
    // The exponent part is "e", a sign and at least two digits.
    char const* const e = static_cast<char const*>(std::memchr(text, 'e', length));
    int exponent = 0;
    std::from_chars(e + 2, text + length, exponent);
    if (e[1] == '-') {
        exponent = -exponent;
    }
    if (exponent < -4 || exponent >= precision) {
        write(text, length);
        return;
    }
    auto const fixed =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, precision - 1 - exponent);
    length = static_cast<std::size_t>(fixed.ptr - text);

    // Drop the fraction's trailing zeros, keeping one digit after the point.
    char const* point = static_cast<char const*>(std::memchr(text, '.', length));
    if (point == nullptr) {
        text[length++] = '.';
        text[length++] = '0';
    } else {
        std::size_t const keep = static_cast<std::size_t>(point - text) + 2;
        while (length > keep && text[length - 1] == '0') {
            --length;
        }
    }
    write(text, length);
}

} // namespace tolm::io
