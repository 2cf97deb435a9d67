#pragma once

#include "base/io/output_stream.hpp"

#include <cstddef>
#include <vector>

namespace tolm::io {

// Writes JSON text: the primitive printers of strings and numbers.
class json_output_stream {
public:
    enum class state_mode { top_level = 0 };

    // One nesting level of the text being written.
    struct state {
        state_mode mode = state_mode::top_level;
        bool has_members = false;
        bool after_key = false;
    };

    explicit json_output_stream(output_stream& stream);

    // A double quote, the text with its escapes, a double quote.
    void print_json_escaped_string(char const* text);
    // A minus sign for a negative value, then the decimal digits.
    void print_integer(long long value);
    // Sixteen significant digits without the trailing zeros of the fraction,
    // keeping one digit after the point; exponent forms stay as formatted.
    void print_double(double value);

private:
    void write(char const* text, std::size_t size);

    output_stream& stream;
    // Nesting and indentation, for structural writers that nothing needs yet.
    std::vector<state> states;
    [[maybe_unused]] int indentation = 0;
};

} // namespace tolm::io
