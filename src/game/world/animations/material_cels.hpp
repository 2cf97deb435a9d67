#pragma once

#include "base/utility/flag_set.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/flags/anim_flag.hpp"

#include <cstddef>

namespace tolm::game::world::animations {

// The number of cels of the level's material at that index; 0 for a
// negative index (no material) or one the level lacks.
inline int level_material_cels(content::assets::level const& level, int material) {
    if (material < 0 || static_cast<std::size_t>(material) >= level.materials.size()) {
        return 0;
    }
    auto const* const found = std::get<0>(level.materials[static_cast<std::size_t>(material)]);
    return found == nullptr ? 0 : static_cast<int>(found->cels.size());
}

// Where a cel animation starts and restarts after the last of count cels:
// cel 2 with restart_at_cel_2, else cel 1 with restart_at_cel_1, else cel 0,
// modulo count. count is positive.
inline int restart_cel(utility::flag_set<flags::anim_flag> anim_flags, int count) {
    if (anim_flags.contains(flags::anim_flag::restart_at_cel_2)) {
        return 2 % count;
    }
    if (anim_flags.contains(flags::anim_flag::restart_at_cel_1)) {
        return 1 % count;
    }
    return 0;
}

} // namespace tolm::game::world::animations
