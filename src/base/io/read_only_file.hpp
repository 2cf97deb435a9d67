#pragma once

namespace tolm::io {

// A random-access file that is read.
class read_only_file {
public:
    virtual ~read_only_file() = default;

    // Fills the buffer with exactly size bytes and advances, or throws.
    virtual void read(void* buffer, unsigned int size) = 0;
    // Moves the position by a signed offset.
    virtual void seek(int offset) = 0;
    virtual void set_position(unsigned int offset) = 0;
    virtual unsigned int position() = 0;
    virtual unsigned int size() = 0;
    virtual bool at_end() = 0;
};

} // namespace tolm::io
