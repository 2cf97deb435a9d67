#pragma once

#include "game/content/assets/soundclass.hpp"
#include "game/content/flags/standing_material_type.hpp"

#include <cstdint>

namespace tolm::game::world::components {

// The sound class of a thing whose template has one, and what it stands on.
struct class_sounds {
    static constexpr std::uint32_t type_id = 0x3458bdbf;

    class_sounds(content::assets::soundclass const& sound_class,
                 flags::standing_material_type standing_material)
        : sound_class(sound_class), standing_material(standing_material) {}

    content::assets::soundclass const& sound_class;
    flags::standing_material_type standing_material;
};

} // namespace tolm::game::world::components
