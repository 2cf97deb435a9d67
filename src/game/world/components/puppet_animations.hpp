#pragma once

#include "game/content/assets/puppet.hpp"
#include "game/content/flags/puppet_mode_type.hpp"

#include <cstdint>

namespace tolm::game::world::components {

// The puppet of a thing whose template has one: its mode and the key that
// plays its walk cycle (-1 for none).
struct puppet_animations {
    static constexpr std::uint32_t type_id = 0x0c30005b;

    puppet_animations(content::assets::puppet const& puppet, flags::puppet_mode_type mode)
        : puppet(puppet), mode(mode) {}

    content::assets::puppet const& puppet;
    flags::puppet_mode_type mode;
    int walk_key = -1;
};

} // namespace tolm::game::world::components
