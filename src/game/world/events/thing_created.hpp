#pragma once

#include "base/utility/entity_id.hpp"
#include "game/content/assets/thing_template.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A thing was made from a template; its class cog has not been created yet.
struct thing_created {
    static constexpr std::uint32_t type_id = 0xea1fb598;

    thing_created(utility::entity_id thing, content::assets::thing_template const& tpl)
        : thing(thing), tpl(tpl) {}

    utility::entity_id thing;
    content::assets::thing_template const& tpl;
};

} // namespace tolm::game::world::events
