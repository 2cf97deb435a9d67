#pragma once

#include "cog/vm/value.hpp"

#include <cstdint>
#include <vector>

namespace tolm::cog::vm {

// The bytecode of one script. Its logical size is one past the highest byte
// written; the storage beyond it is zero.
class code_buffer {
public:
    code_buffer() : storage(128, 0) {}

    // Copies the bytes to the position, growing the logical size to cover
    // them (and the storage to twice that when it is too short). A write
    // that would end beyond 32-bit addresses throws
    // code_buffer_overflow_exception.
    void write(std::uint32_t position, void const* bytes, std::uint32_t length);

    // Copies bytes out; throws code_buffer_overflow_exception unless all of
    // them lie below the logical size.
    void read(void* destination, std::uint32_t position, std::uint32_t length) const;

    std::uint32_t size() const { return logical_size; }

private:
    std::vector<std::uint8_t> storage;
    std::uint32_t logical_size = 0;
};

// A position in a code buffer at which the code printer writes.
class code_buffer_write_stream {
public:
    explicit code_buffer_write_stream(code_buffer& buffer) : buffer(buffer) {}

    void write(void const* bytes, std::uint32_t length);
    void write_u8(std::uint8_t v) { write(&v, 1); }
    void write_u32(std::uint32_t v);
    // The 16-byte image: the kind, three zero bytes, the payload.
    void write_value(value const& v);

    std::uint32_t tell() const { return position; }
    void seek(std::uint32_t to) { position = to; }

private:
    code_buffer& buffer;
    std::uint32_t position = 0;
};

// A position in a code buffer from which bytecode is read; the virtual
// machine's program counter.
class code_buffer_read_stream {
public:
    explicit code_buffer_read_stream(code_buffer const& buffer) : buffer(buffer) {}

    void read(void* destination, std::uint32_t length);
    std::uint8_t read_u8();
    std::uint32_t read_u32();
    value read_value();

    std::uint32_t tell() const { return position; }
    void seek(std::uint32_t to) { position = to; }

private:
    code_buffer const& buffer;
    std::uint32_t position = 0;
};

// The size of a value's image in the bytecode.
constexpr std::uint32_t value_image_size = 16;

} // namespace tolm::cog::vm
