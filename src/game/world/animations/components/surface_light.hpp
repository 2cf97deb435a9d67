/*
 * Holds both ends of a fade and the time spent on it, from which the light can be computed afresh
 * at each step. Because elapsed is saved too, a loaded fade goes on where it was: 1 second into a
 * change_time of 4, it resumes a quarter of the way.
 */
#pragma once

#include "game/world/animations/components/stream_fields.hpp"

#include <cstdint>

namespace tolm::game::world::animations::components {

// Fades a surface's extra light from start_light to end_light over
// change_time seconds.
struct surface_light {
    static constexpr std::uint32_t type_id = 0xdb57d28d;

    surface_light(int surface, float start_light, float end_light, float change_time)
        : surface(surface), start_light(start_light), end_light(end_light), change_time(change_time) {}
    // The reads follow the order of the member declarations, which must match the writes in
    // serialize.
    surface_light(io::deserialization_constructor_tag, io::binary_input_stream& stream)
        : surface(fields::read<int>(stream)), start_light(fields::read<float>(stream)),
          end_light(fields::read<float>(stream)), change_time(fields::read<float>(stream)),
          elapsed(fields::read<float>(stream)) {}
    void serialize(io::binary_output_stream& stream) const {
        fields::write(stream, surface);
        fields::write(stream, start_light);
        fields::write(stream, end_light);
        fields::write(stream, change_time);
        fields::write(stream, elapsed);
    }

    int surface;
    float start_light;
    float end_light;
    float change_time;
    // Keeps growing after the fade is over, when the end light is held.
    float elapsed = 0.0f;
};

} // namespace tolm::game::world::animations::components
