#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::sounds::components {

// A sound entity that follows the thing it sits on.
struct thing_sound {
    static constexpr std::uint32_t type_id = 0x51dc2a7c;

    explicit thing_sound(utility::entity_id sound) : sound(sound) {}

    utility::entity_id sound;
};

} // namespace tolm::game::world::sounds::components
