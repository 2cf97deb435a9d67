#pragma once

#include "base/utility/entity_id.hpp"
#include "game/content/flags/key_marker_type.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A playing key passed a marker of its animation.
struct animation_marker {
    static constexpr std::uint32_t type_id = 0x35279179;

    animation_marker(utility::entity_id thing, flags::key_marker_type marker)
        : thing(thing), marker(marker) {}

    utility::entity_id thing;
    flags::key_marker_type marker;
};

} // namespace tolm::game::world::events
