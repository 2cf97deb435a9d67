#pragma once

#include "base/math/vector.hpp"
#include "game/world/animations/components/stream_fields.hpp"

#include <cstdint>

namespace tolm::game::world::animations::components {

// Scrolls the ceiling sky at a speed in texture units per second.
struct slide_ceiling_sky {
    static constexpr std::uint32_t type_id = 0x222d7bf6;

    explicit slide_ceiling_sky(math::vector<2, float> speed) : speed(speed) {}
    slide_ceiling_sky(io::deserialization_constructor_tag, io::binary_input_stream& stream)
        : speed(fields::read<math::vector<2, float>>(stream)) {}
    void serialize(io::binary_output_stream& stream) const { fields::write(stream, speed); }

    math::vector<2, float> speed;
};

} // namespace tolm::game::world::animations::components
