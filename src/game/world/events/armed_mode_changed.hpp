#pragma once

#include "base/utility/entity_id.hpp"
#include "game/content/flags/armed_mode.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A script set a thing's armed mode.
struct armed_mode_changed {
    static constexpr std::uint32_t type_id = 0x66308f82;

    armed_mode_changed(utility::entity_id thing, flags::armed_mode mode) : thing(thing), mode(mode) {}

    utility::entity_id thing;
    flags::armed_mode mode;
};

} // namespace tolm::game::world::events
