#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::animations::events {

// A surface animation is being stopped; its entity is erased next.
struct stop_animation {
    static constexpr std::uint32_t type_id = 0x0179674f;

    explicit stop_animation(utility::entity_id entity) : entity(entity) {}

    utility::entity_id entity;
};

} // namespace tolm::game::world::animations::events
