#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::sounds::components {

// A sound entity that stops when the thing it sits on is destroyed.
struct stop_when_destroyed {
    static constexpr std::uint32_t type_id = 0x4e110d64;

    explicit stop_when_destroyed(utility::entity_id sound) : sound(sound) {}

    utility::entity_id sound;
};

} // namespace tolm::game::world::sounds::components
