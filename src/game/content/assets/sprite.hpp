#pragma once

#include "base/content/asset.hpp"
#include "base/math/vector.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/flags/geometry_mode.hpp"
#include "game/content/flags/light_mode.hpp"

#include <cstdint>

namespace tolm::content::loaders {
class sprite_loader;
}

namespace tolm::content::assets {

// An SPR file: a camera-facing quad showing a material's cels.
class sprite : public asset {
public:
    using loader = loaders::sprite_loader;

    content::assets::material const* material = nullptr;
    // Stored, not read by the system.
    std::int32_t type = 0;
    // World units.
    float width = 0.0f;
    float height = 0.0f;
    tolm::flags::geometry_mode geometry_mode{};
    tolm::flags::light_mode light_mode{};
    // Stored, not read by the system.
    std::uint32_t texture_mode = 0;
    float extra_light = 0.0f;
    math::vector<3, float> offset{};
};

} // namespace tolm::content::assets
