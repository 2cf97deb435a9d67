#pragma once

#include "base/math/vector.hpp"
#include "game/content/assets/level.hpp"
#include "game/world/physics/object_data.hpp"

#include <cstdint>
#include <tuple>
#include <vector>

namespace tolm::game::world {

// The run-time copy of a level surface. Surface flag 0x2 marks a surface
// that some cog is linked to; vertex positions stay in the level asset.
class surface {
public:
    explicit surface(content::assets::level_surface const& s)
        : material(s.material), surface_flags(s.surface_flags), face_flags(s.face_flags),
          geometry_mode(s.geometry_mode), lighting_mode(s.lighting_mode), texture_mode(s.texture_mode),
          adjoin(s.adjoin), adjoined_sector(s.adjoined_sector), extra_light(s.extra_light),
          vertices(s.vertices), normal(s.normal), texture_offset(s.texture_offset), thrust(s.thrust) {}

    std::int32_t material;
    std::uint32_t surface_flags;
    std::uint32_t face_flags;
    std::uint32_t geometry_mode;
    std::uint32_t lighting_mode;
    std::uint32_t texture_mode;
    // Index into the model's adjoins; negative for a solid surface.
    std::int32_t adjoin;
    std::int32_t adjoined_sector;
    float extra_light;
    // Per corner: vertex index, texture vertex index, intensity.
    std::vector<std::tuple<int, int, float>> vertices;
    math::vector<3, float> normal;
    math::vector<2, float> texture_offset;
    math::vector<3, float> thrust;
    physics::surface_object_data object_data;
    // The material cel shown; -1 for the material's own.
    int cel = -1;
};

} // namespace tolm::game::world
