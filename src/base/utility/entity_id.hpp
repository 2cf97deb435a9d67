#pragma once

#include "base/utility/binary_integer.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tolm::utility {

// An entity: a signed 32-bit index into a component system's entity pool;
// -1 names no entity. Converts to and from a plain integer.
class entity_id {
public:
    constexpr entity_id() = default;
    constexpr entity_id(int id) : id(static_cast<std::int32_t>(id)) {}

    // Reads the 4 bytes of an id, little-endian.
    entity_id(io::deserialization_constructor_tag, io::binary_input_stream& stream)
        : id(static_cast<std::int32_t>(read_uint32(stream))) {}

    // Writes the id as its 4 bytes, little-endian.
    void serialize(io::binary_output_stream& stream) const {
        write_uint32(stream, static_cast<std::uint32_t>(id));
    }

    constexpr operator int() const { return id; }

private:
    std::int32_t id = -1;
};

} // namespace tolm::utility

// Hashes an id as its own value.
template <>
struct std::hash<tolm::utility::entity_id> {
    std::size_t operator()(tolm::utility::entity_id id) const noexcept { return std::hash<int>()(id); }
};
