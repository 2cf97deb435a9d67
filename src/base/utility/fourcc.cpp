/*
 * Fills a four-byte code from text or a stream and writes it back byte by byte in array order, so
 * the host's byte order plays no part.
 */
#include "base/utility/fourcc.hpp"

#include "base/exception.hpp"

namespace tolm::utility {

fourcc::fourcc(char const* text) {
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        // The terminator is tested first, so "abcd" fits exactly, while the fifth character of
        // "abcde" throws here before it could be stored past the array.
        if (length == bytes.size()) {
            throw tolm::exception();
        }
        bytes[length] = text[length];
    }
}

fourcc::fourcc(io::deserialization_constructor_tag, io::binary_input_stream& stream) {
    deserialize(stream);
}

void fourcc::deserialize(io::binary_input_stream& stream) {
    for (char& byte : bytes) {
        unsigned char value;
        stream.read_bytes(&value, 1);
        byte = static_cast<char>(value);
    }
}

void fourcc::serialize(io::binary_output_stream& stream) const {
    for (char const byte : bytes) {
        auto const value = static_cast<unsigned char>(byte);
        stream.write_bytes(&value, 1);
    }
}

} // namespace tolm::utility
