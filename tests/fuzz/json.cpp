// Tokenizes arbitrary bytes as JSON and converts every token to both number
// types.
#include "base/exception.hpp"
#include "base/io/file_input_stream.hpp"
#include "base/io/json_input_stream.hpp"
#include "base/io/memory_file.hpp"

#include <cstddef>
#include <cstdint>

using namespace tolm::io;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    memory_file file;
    file.write(data, static_cast<unsigned int>(size));
    file.set_position(0);
    file_input_stream<read_only_file> input(file);
    try {
        json_input_stream json(input);
        // Every token takes at least one byte, so the end comes within size + 1 tokens.
        for (std::size_t count = 0; !json.get_token().empty(); ++count) {
            if (count > size) {
                __builtin_trap();
            }
            try {
                (void)json.read_integer();
            } catch (tolm::exception const&) {
            }
            try {
                (void)json.read_double();
            } catch (tolm::exception const&) {
            }
            json.advance_token();
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
