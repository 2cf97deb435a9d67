/*
 * Holds the pace of a cel animation and the time not yet turned into cels; the current cel itself
 * is stored in the surface. The fields are saved in declaration order, which is also the order in
 * which the stream constructor reads them, so the two must change together.
 */
#pragma once

#include "base/utility/flag_set.hpp"
#include "game/content/flags/anim_flag.hpp"
#include "game/world/animations/components/stream_fields.hpp"

#include <cstdint>

namespace tolm::game::world::animations::components {

// A surface whose material steps through its cels, frame_time seconds each.
struct surface_material {
    static constexpr std::uint32_t type_id = 0xbd39555f;

    surface_material(int surface, double frame_time, utility::flag_set<flags::anim_flag> flags)
        : surface(surface), frame_time(frame_time), flags(flags) {}
    surface_material(io::deserialization_constructor_tag, io::binary_input_stream& stream)
        : surface(fields::read<int>(stream)), frame_time(fields::read<double>(stream)),
          flags(fields::read<utility::flag_set<flags::anim_flag>>(stream)),
          elapsed(fields::read<double>(stream)) {}
    void serialize(io::binary_output_stream& stream) const {
        fields::write(stream, surface);
        fields::write(stream, frame_time);
        fields::write(stream, flags);
        fields::write(stream, elapsed);
    }

    int surface;
    double frame_time;
    // Choose the cel that follows the last: with five cels and restart_at_cel_2, cel 4 is followed
    // by cel 2.
    utility::flag_set<flags::anim_flag> flags;
    // The remainder carries over between steps: at a frame_time of 0.1, an elapsed 0.25 advances
    // two cels and leaves 0.05.
    double elapsed = 0.0;
};

} // namespace tolm::game::world::animations::components
