/*
 * Turns single component fields into stream bytes and back, choosing the encoding at compile time
 * from the field's type. write and read must stay mirror images, because they add no type tag or
 * length: a field has to be read as the type it was written as. Whatever is not a double, float,
 * entity id, integer or flag set is taken for a vector.
 */
#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"
#include "base/math/vector.hpp"
#include "base/utility/binary_integer.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/flag_set.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The little-endian fields that the surface-animation components store:
// 4-byte ints and floats, 8-byte doubles, vectors and flag sets component
// by component.
namespace tolm::game::world::animations::components::fields {

template <typename T>
void write(io::binary_output_stream& stream, T const& value) {
    if constexpr (std::is_same_v<T, double>) {
        auto const bits = std::bit_cast<std::uint64_t>(value);
        // Low half first: 1.0 has the bits 0x3ff0000000000000, so 0 is written and then
        // 0x3ff00000.
        utility::write_uint32(stream, static_cast<std::uint32_t>(bits));
        utility::write_uint32(stream, static_cast<std::uint32_t>(bits >> 32));
    } else if constexpr (std::is_same_v<T, float>) {
        utility::write_uint32(stream, std::bit_cast<std::uint32_t>(value));
    } else if constexpr (std::is_same_v<T, utility::entity_id>) {
        value.serialize(stream);
    } else if constexpr (std::is_integral_v<T>) {
        // Stops a wider integer from being cut to 32 bits, or a narrower one from silently taking
        // four bytes.
        static_assert(sizeof(T) == 4, "an integer field has four bytes");
        utility::write_uint32(stream, static_cast<std::uint32_t>(value));
    } else if constexpr (requires { value.get_bits(); }) {
        // Recognised by having get_bits, not by name. Only the low 32 bits are stored, so a flag
        // has to lie within them.
        utility::write_uint32(stream, static_cast<std::uint32_t>(value.get_bits()));
    } else {
        for (std::size_t i = 0; i < value.components.size(); ++i) {
            // Calls write again for each element, so a vector of three floats takes twelve bytes.
            write(stream, value[i]);
        }
    }
}

template <typename T>
T read(io::binary_input_stream& stream) {
    if constexpr (std::is_same_v<T, double>) {
        // Two statements rather than one expression, because the operands of | have no fixed order
        // of evaluation and the halves could be swapped.
        std::uint64_t const low = utility::read_uint32(stream);
        std::uint64_t const high = utility::read_uint32(stream);
        return std::bit_cast<double>(low | (high << 32));
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(utility::read_uint32(stream));
    } else if constexpr (std::is_same_v<T, utility::entity_id>) {
        return T(io::deserialization_constructor, stream);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) == 4, "an integer field has four bytes");
        // The cast restores the sign: -1 is stored as 0xffffffff and comes back as -1.
        return static_cast<T>(utility::read_uint32(stream));
    } else if constexpr (requires(T t) { t.get_bits(); }) {
        return T(static_cast<typename T::bits_type>(utility::read_uint32(stream)));
    } else {
        T value;
        for (std::size_t i = 0; i < value.components.size(); ++i) {
            // Indexing yields a reference, which has to be stripped for read to match the plain
            // element type.
            value[i] = read<std::remove_cvref_t<decltype(value[i])>>(stream);
        }
        return value;
    }
}

} // namespace tolm::game::world::animations::components::fields
