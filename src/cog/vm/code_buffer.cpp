/*
 * Stores a script's bytecode in a growing byte array and turns numbers and values into bytes and
 * back. The streams own no bytes: each passes its position to the buffer it refers to and moves on
 * once that call returns. Values go through encode and decode, which must agree on one fixed
 * image, so a change to either needs its match in the other. Numbers are laid out byte by byte,
 * while a string is stored as a bare pointer.
 */
#include "cog/vm/code_buffer.hpp"

#include "cog/vm/exception.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace tolm::cog::vm {

namespace {

using image = std::array<std::uint8_t, value_image_size>;

// The text reference is stored as the pointer's own bytes; the image is
// private to the process.
static_assert(sizeof(char const*) <= value_image_size - 4, "a text reference fits the payload");

// Lowest byte first on any host: 0x01020304 becomes 04 03 02 01.
void put_u32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
    at[2] = static_cast<std::uint8_t>(v >> 16);
    at[3] = static_cast<std::uint8_t>(v >> 24);
}

// Each byte is widened before its shift; left to promote to int, a top byte of 0x80 or more would
// not fit.
std::uint32_t get_u32(std::uint8_t const* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

void put_float(std::uint8_t* at, float f) {
    put_u32(at, std::bit_cast<std::uint32_t>(f));
}

float get_float(std::uint8_t const* at) {
    return std::bit_cast<float>(get_u32(at));
}

image encode(value const& v) {
    // Zeroed first, so bytes that a kind leaves unused are the same in every image.
    image bytes{};
    bytes[0] = static_cast<std::uint8_t>(v.get_type());
    std::uint8_t* const payload = bytes.data() + 4;
    switch (v.get_type()) {
    case type::integer:
        put_u32(payload, static_cast<std::uint32_t>(static_cast<int>(v)));
        break;
    case type::floating:
        put_float(payload, static_cast<float>(v));
        break;
    case type::boolean:
        payload[0] = static_cast<bool>(v) ? 1 : 0;
        break;
    case type::string: {
        char const* const text = static_cast<char const*>(v);
        // Copies the pointer, not the characters: the text must outlive every image still to be
        // decoded.
        std::memcpy(payload, &text, sizeof text);
        break;
    }
    case type::vector: {
        auto const xyz = static_cast<math::vector<3u, float>>(v);
        put_float(payload, xyz.x());
        put_float(payload + 4, xyz.y());
        put_float(payload + 8, xyz.z());
        break;
    }
    default:
        break;
    }
    return bytes;
}

// Kinds that no value has read as void.
value decode(image const& bytes) {
    std::uint8_t const* const payload = bytes.data() + 4;
    switch (static_cast<type>(bytes[0])) {
    case type::integer:
        return value(static_cast<int>(get_u32(payload)));
    case type::floating:
        return value(get_float(payload));
    case type::boolean:
        return value(payload[0] != 0);
    case type::string: {
        char const* text = nullptr;
        std::memcpy(&text, payload, sizeof text);
        return value(text);
    }
    case type::vector:
        return value(
            math::vector<3u, float>(get_float(payload), get_float(payload + 4), get_float(payload + 8)));
    default:
        return value();
    }
}

} // namespace

void code_buffer::write(std::uint32_t position, void const* bytes, std::uint32_t length) {
    // Summed in 64 bits, since a 32-bit sum could wrap round and pass the check.
    std::uint64_t const end = std::uint64_t(position) + length;
    if (end > std::numeric_limits<std::uint32_t>::max()) {
        throw code_buffer_overflow_exception();
    }
    if (end > logical_size) {
        logical_size = static_cast<std::uint32_t>(end);
    }
    // Doubling leaves room for later writes: 4 bytes at 126 end at 130, so the initial 128 bytes
    // become 260.
    if (storage.size() < logical_size) {
        storage.resize(std::size_t(logical_size) * 2, 0);
    }
    // memcpy must not be given a null pointer even for zero bytes.
    if (length != 0) {
        std::memcpy(storage.data() + position, bytes, length);
    }
}

void code_buffer::read(void* destination, std::uint32_t position, std::uint32_t length) const {
    if (std::uint64_t(position) + length > logical_size) {
        throw code_buffer_overflow_exception();
    }
    if (length != 0) {
        std::memcpy(destination, storage.data() + position, length);
    }
}

void code_buffer_write_stream::write(void const* bytes, std::uint32_t length) {
    buffer.write(position, bytes, length);
    // Not reached when the write throws, so a failed write leaves the position unchanged.
    position += length;
}

void code_buffer_write_stream::write_u32(std::uint32_t v) {
    std::uint8_t bytes[4];
    put_u32(bytes, v);
    write(bytes, 4);
}

void code_buffer_write_stream::write_value(value const& v) {
    image const bytes = encode(v);
    write(bytes.data(), value_image_size);
}

void code_buffer_read_stream::read(void* destination, std::uint32_t length) {
    buffer.read(destination, position, length);
    position += length;
}

std::uint8_t code_buffer_read_stream::read_u8() {
    std::uint8_t v;
    read(&v, 1);
    return v;
}

std::uint32_t code_buffer_read_stream::read_u32() {
    std::uint8_t bytes[4];
    read(bytes, 4);
    return get_u32(bytes);
}

value code_buffer_read_stream::read_value() {
    // Left unset, because read fills all 16 bytes or throws before decode sees them.
    image bytes;
    read(bytes.data(), value_image_size);
    return decode(bytes);
}

} // namespace tolm::cog::vm
