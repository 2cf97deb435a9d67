#pragma once

namespace tolm::io {

// A sequential reader.
class input_stream {
public:
    virtual ~input_stream() = default;
    virtual void read(void* buffer, unsigned int size) = 0;
    virtual bool at_end() = 0;
};

} // namespace tolm::io
