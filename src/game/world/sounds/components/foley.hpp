#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::sounds::components {

// A sound entity that is the foley loop of the thing it sits on.
struct foley {
    static constexpr std::uint32_t type_id = 0xe4179d74;

    explicit foley(utility::entity_id sound) : sound(sound) {}

    utility::entity_id sound;
};

} // namespace tolm::game::world::sounds::components
