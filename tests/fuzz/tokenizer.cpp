// Tokenizes arbitrary bytes, in and out of line mode, and runs the checking
// operations over them.
#include "base/text/tokenizer.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/text/exception.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tolm::text;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    bool const line_mode = (data[0] & 1) != 0;
    std::string const text(reinterpret_cast<char const*>(data) + 1, size - 1);

    {
        source src(text);
        tolm::diagnostics::stored_report report;
        tokenizer tok(src, report);
        tok.set_line_mode(line_mode);
        token t;
        // Every call consumes at least one byte or ends the text.
        for (std::size_t count = 0; count <= text.size() + 1; ++count) {
            tok.get_token(t);
            if (t.type == token_type::end_of_file) {
                break;
            }
            if (count == text.size() + 1) {
                __builtin_trap();
            }
            try {
                (void)t.get_numeric_value<int>();
                (void)t.get_numeric_value<unsigned int>();
                (void)t.get_numeric_value<float>();
            } catch (invalid_numeric_conversion_exception const&) {
            }
        }
    }

    {
        source src(text);
        tolm::diagnostics::stored_report report;
        tokenizer tok(src, report);
        tok.set_line_mode(line_mode);
        for (std::size_t step = 0; step <= text.size() + 1; ++step) {
            try {
                switch ((step + data[0] / 2) % 7) {
                case 0:
                    tok.get_identifier();
                    break;
                case 1:
                    tok.get_space_delimited_string();
                    break;
                case 2:
                    tok.get_string_literal();
                    break;
                case 3:
                    tok.assert_punctuator("=");
                    break;
                case 4:
                    tok.assert_label("section");
                    break;
                case 5:
                    tok.skip_to_next_line();
                    tok.assert_end_of_file();
                    return 0;
                default:
                    tok.assert_identifier("end");
                    break;
                }
            } catch (tokenizer_assertion_exception const&) {
            }
            if (tok.get_internal_token().type == token_type::end_of_file) {
                break;
            }
        }
    }
    return 0;
}
