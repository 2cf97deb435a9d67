/*
 * Holds what a slide needs to move a texture, all fixed when the slide is made, so an update needs
 * no geometry. The scroll position is not here but in the surface, and saving this component alone
 * does not save it. The stream constructor and serialize have to agree field by field.
 */
#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "game/world/animations/components/stream_fields.hpp"

#include <cstdint>

namespace tolm::game::world::animations::components {

// A sliding surface: its velocity in world units per second and the
// world-space and texture-space bases that turn it into texture movement.
struct slide_surface {
    static constexpr std::uint32_t type_id = 0xcffa5683;

    slide_surface(utility::entity_id surface, math::vector<3, float> direction, math::vector<3, float> sb0,
                  math::vector<3, float> sb1, math::vector<2, float> tb0, math::vector<2, float> tb1)
        : surface(surface), direction(direction), sb0(sb0), sb1(sb1), tb0(tb0), tb1(tb1) {}
    // Members initialise in the order they are declared, whatever the order of this list, so the
    // declarations below set the order of the reads. Moving a member without moving its write
    // would load the wrong bytes.
    slide_surface(io::deserialization_constructor_tag, io::binary_input_stream& stream)
        : surface(fields::read<utility::entity_id>(stream)),
          direction(fields::read<math::vector<3, float>>(stream)),
          sb0(fields::read<math::vector<3, float>>(stream)),
          sb1(fields::read<math::vector<3, float>>(stream)),
          tb0(fields::read<math::vector<2, float>>(stream)),
          tb1(fields::read<math::vector<2, float>>(stream)) {}
    void serialize(io::binary_output_stream& stream) const {
        fields::write(stream, surface);
        fields::write(stream, direction);
        fields::write(stream, sb0);
        fields::write(stream, sb1);
        fields::write(stream, tb0);
        fields::write(stream, tb1);
    }

    // The surface's index.
    utility::entity_id surface;
    // Velocity rather than a unit vector: its length scales both the thrust and the scroll.
    math::vector<3, float> direction;
    // sb0 pairs with tb0 and sb1 with tb1: the part of direction along an sb vector is the factor
    // for its tb vector.
    math::vector<3, float> sb0;
    math::vector<3, float> sb1;
    math::vector<2, float> tb0;
    math::vector<2, float> tb1;
};

} // namespace tolm::game::world::animations::components
