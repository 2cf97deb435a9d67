#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"

#include <array>
#include <cstddef>

namespace tolm::utility {

// A four-character code: four bytes in the order given.
class fourcc {
public:
    constexpr fourcc() = default;

    // Takes at most four characters; a shorter text leaves the rest 0 and a
    // longer one throws tolm::exception.
    explicit fourcc(char const* text);

    fourcc(io::deserialization_constructor_tag, io::binary_input_stream& stream);

    void deserialize(io::binary_input_stream& stream);
    void serialize(io::binary_output_stream& stream) const;

    constexpr char operator[](std::size_t i) const { return bytes[i]; }

    constexpr bool operator==(fourcc const&) const = default;

private:
    std::array<char, 4> bytes{};
};

} // namespace tolm::utility
