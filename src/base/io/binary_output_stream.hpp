#pragma once

#include <cstddef>

namespace tolm::io {

// A raw byte channel that values serialize themselves into.
class binary_output_stream {
public:
    virtual void write_bytes(unsigned char const* source, std::size_t count) = 0;
    virtual ~binary_output_stream() = default;
};

} // namespace tolm::io
