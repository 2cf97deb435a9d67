#pragma once

#include "cog/vm/value.hpp"

#include <cstddef>
#include <cstring>
#include <type_traits>

// Inline reads of a value's integer and float payload for the machine's fast
// paths. The value type keeps its payload private and converts out of line;
// the machine reads the object representation instead, through a mirror of
// the value's layout (kind byte, then the payload union).
namespace tolm::cog::vm::payload {

namespace detail {

struct layout {
    type kind;
    union {
        int integer;
        float floating;
        bool boolean;
        unsigned char text[sizeof(char const*)];
        float vector[3];
    } data;
};

} // namespace detail

static_assert(std::is_trivially_copyable_v<value>, "values are copied as bytes");
static_assert(sizeof(value) == 16, "a value is a kind and a 12-byte payload");
static_assert(sizeof(type) == 1, "the kind is one byte");
static_assert(sizeof(value) == sizeof(detail::layout) && alignof(value) == alignof(detail::layout),
              "the value's layout is a kind followed by the payload union");

inline constexpr std::size_t offset = offsetof(detail::layout, data);

// The integer of an integer value; meaningless for other kinds.
inline int integer(value const& v) {
    int i;
    std::memcpy(&i, reinterpret_cast<unsigned char const*>(&v) + offset, sizeof i);
    return i;
}

// The float of a float value; meaningless for other kinds.
inline float floating(value const& v) {
    float f;
    std::memcpy(&f, reinterpret_cast<unsigned char const*>(&v) + offset, sizeof f);
    return f;
}

// The boolean of a boolean value; meaningless for other kinds.
inline bool boolean(value const& v) {
    unsigned char b;
    std::memcpy(&b, reinterpret_cast<unsigned char const*>(&v) + offset, sizeof b);
    return b != 0;
}

// Makes the value an integer, a float or a boolean. Only the kind and the
// payload bytes of the new kind are written, so a value just written is read
// back at once by the machine's narrow loads; the other payload bytes keep
// whatever they held, which no conversion of the new kind reads.
inline void set_integer(value& v, int i) {
    auto* const bytes = reinterpret_cast<unsigned char*>(&v);
    bytes[0] = static_cast<unsigned char>(type::integer);
    std::memcpy(bytes + offset, &i, sizeof i);
}

inline void set_floating(value& v, float f) {
    auto* const bytes = reinterpret_cast<unsigned char*>(&v);
    bytes[0] = static_cast<unsigned char>(type::floating);
    std::memcpy(bytes + offset, &f, sizeof f);
}

inline void set_boolean(value& v, bool b) {
    auto* const bytes = reinterpret_cast<unsigned char*>(&v);
    bytes[0] = static_cast<unsigned char>(type::boolean);
    bytes[offset] = b ? 1 : 0;
}

// The truth conversion, inline for the kinds it can decide at once.
inline bool truth(value const& v) {
    switch (v.get_type()) {
    case type::integer:
        return integer(v) != 0;
    case type::floating:
        return floating(v) != 0.0f;
    case type::boolean:
        return boolean(v);
    default:
        return static_cast<bool>(v);
    }
}

} // namespace tolm::cog::vm::payload
