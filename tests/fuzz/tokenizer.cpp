// Tokenizes arbitrary bytes, in and out of line mode, and runs the checking
// operations over them; reads numbers both through get_number and as tokens,
// which must agree.
#include "base/text/tokenizer.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/text/exception.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

using namespace tolm::text;

// Runs three passes over the same text, each with fresh sources and tokenizers, so no pass depends
// on where another stopped. The first input byte sets line mode and the starting point of the
// rotations in the second and third pass; the remaining bytes are the text. Loops are bounded by
// the text size, so a tokenizer that stops advancing cannot hang the run.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Bit 0 selects line mode and data[0] / 2 shifts the rotations: a first byte of 5 turns line
    // mode on and starts them at 2.
    bool const line_mode = (data[0] & 1) != 0;
    // The empty input has returned above, so size - 1 cannot wrap; a single byte gives an empty
    // text.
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
            // For three bytes, three tokens and the end fit into counts 0 to 3; count 4 is one
            // call to spare, and still no end there means the tokenizer is stuck.
            if (count == text.size() + 1) {
                __builtin_trap();
            }
            // The first conversion that throws skips the others for this token.
            try {
                (void)t.get_numeric_value<int>();
                (void)t.get_numeric_value<unsigned int>();
                (void)t.get_numeric_value<float>();
            } catch (invalid_numeric_conversion_exception const&) {
            }
        }
    }

    {
        // The kind of number read at each step comes from the first byte.
        source numbers(text);
        // Each tokenizer needs its own source, as both walk the whole text side by side.
        source tokens(text);
        tolm::diagnostics::stored_report report;
        tokenizer by_number(numbers, report);
        tokenizer by_token(tokens, report);
        by_number.set_line_mode(line_mode);
        by_token.set_line_mode(line_mode);
        token t;
        for (std::size_t step = 0; step <= text.size() + 1; ++step) {
            unsigned const kind = (step + data[0] / 2) % 3;
            // Turns a read into success and value, so that failures can be compared too. The
            // argument given to get only carries the type to read.
            auto const read = [kind](auto&& get) -> std::pair<bool, float> {
                try {
                    return {true, kind == 0   ? static_cast<float>(get(int()))
                                  : kind == 1 ? static_cast<float>(get(0u))
                                              : get(0.0f)};
                } catch (invalid_numeric_conversion_exception const&) {
                    return {false, 0.0f};
                }
            };
            auto const number = read([&](auto as) { return by_number.get_number<decltype(as)>(); });
            auto const value = read([&](auto as) {
                by_token.get_token(t);
                return t.get_numeric_value<decltype(as)>();
            });
            // Comparing bits lets a NaN equal itself and tells 0.0 from -0.0.
            if (number.first != value.first ||
                (number.first && std::memcmp(&number.second, &value.second, sizeof(float)) != 0)) {
                __builtin_trap();
            }
            if (t.type == token_type::end_of_file) {
                break;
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
                    // Reached only if the assertion held; if it threw, the rotation goes on.
                    return 0;
                default:
                    tok.assert_identifier("end");
                    break;
                }
            } catch (tokenizer_assertion_exception const&) {
            }
            // Also checked after a failed assertion, since the handler falls through to here.
            if (tok.get_internal_token().type == token_type::end_of_file) {
                break;
            }
        }
    }
    return 0;
}
