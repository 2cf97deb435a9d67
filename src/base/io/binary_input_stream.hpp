#pragma once

#include <cstddef>

namespace tolm::io {

// Selects a value's deserializing constructor (tag, binary_input_stream&).
struct deserialization_constructor_tag {};

inline constexpr deserialization_constructor_tag deserialization_constructor{};

// A raw byte channel that values deserialize themselves from.
class binary_input_stream {
public:
    virtual void read_bytes(unsigned char* destination, std::size_t count) = 0;
    virtual ~binary_input_stream() = default;
};

} // namespace tolm::io
