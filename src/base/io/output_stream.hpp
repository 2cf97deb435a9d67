#pragma once

namespace tolm::io {

// A sequential writer.
class output_stream {
public:
    virtual ~output_stream() = default;
    virtual void write(void const* buffer, unsigned int size) = 0;
};

} // namespace tolm::io
