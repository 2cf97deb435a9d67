/*
 * Records which surface an entity animates, without saying what kind of animation it is, and
 * stores that as one four-byte field.
 */
#pragma once

#include "game/world/animations/components/stream_fields.hpp"

#include <cstdint>

namespace tolm::game::world::animations::components {

// Marks an entity as an animation of a surface.
struct surface_animation {
    static constexpr std::uint32_t type_id = 0xc9401e2d;

    // Explicit, so that a bare int does not turn into a component unnoticed.
    explicit surface_animation(int surface) : surface(surface) {}
    surface_animation(io::deserialization_constructor_tag, io::binary_input_stream& stream)
        : surface(fields::read<int>(stream)) {}
    void serialize(io::binary_output_stream& stream) const { fields::write(stream, surface); }

    int surface;
};

} // namespace tolm::game::world::animations::components
