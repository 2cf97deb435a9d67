#pragma once

#include "base/utility/entity_id.hpp"
#include "game/content/flags/standing_material_type.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A character came to stand on another kind of ground.
struct standing_material_changed {
    static constexpr std::uint32_t type_id = 0x1fbaa5d3;

    standing_material_changed(utility::entity_id thing, flags::standing_material_type material)
        : thing(thing), material(material) {}

    utility::entity_id thing;
    flags::standing_material_type material;
};

} // namespace tolm::game::world::events
