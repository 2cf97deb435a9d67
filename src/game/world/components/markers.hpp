#pragma once

#include "base/io/binary_input_stream.hpp"
#include "base/io/binary_output_stream.hpp"

#include <cstdint>

namespace tolm::game::world::components {

// A component without data that lets an aspect join over exactly the things
// it controls. Stores nothing in a stream.
template <std::uint32_t Id>
struct marker {
    static constexpr std::uint32_t type_id = Id;

    marker() = default;
    marker(io::deserialization_constructor_tag, io::binary_input_stream&) {}
    void serialize(io::binary_output_stream&) const {}
};

// A thing of type actor, controlled by the actor controller.
struct actor : marker<0x80f1359d> {
    using marker::marker;
};

// An actor or the player, moved by the character controller.
struct character : marker<0xe561808c> {
    using marker::marker;
};

struct player : marker<0x51219735> {
    using marker::marker;
};

struct item : marker<0xf1fbfe06> {
    using marker::marker;
};

struct weapon : marker<0xd914c416> {
    using marker::marker;
};

} // namespace tolm::game::world::components
