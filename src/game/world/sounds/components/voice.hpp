#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::sounds::components {

// A sound entity that is the voice of the thing it sits on.
struct voice {
    static constexpr std::uint32_t type_id = 0x04a81d05;

    explicit voice(utility::entity_id sound) : sound(sound) {}

    utility::entity_id sound;
};

} // namespace tolm::game::world::sounds::components
