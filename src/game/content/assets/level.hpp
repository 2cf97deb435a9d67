#pragma once

#include "base/content/asset.hpp"
#include "base/content/assets/sound.hpp"
#include "base/math/box.hpp"
#include "base/math/vector.hpp"
#include "cog/vm/value.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/assets/thing_template.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace tolm::content::loaders {
class level_loader;
}

namespace tolm::content::assets {

// The values a level keeps when its file has no header section. Distance
// slots are stored last first: the file's first number is slot 3.
class level_header {
public:
    std::int32_t version = 1;
    float gravity = 4.0f;
    float ceiling_sky_z = 20.0f;
    float horizon_distance = 100.0f;
    float horizon_pixels_per_rev = 768.0f;
    math::vector<2, float> horizon_sky_offset{};
    math::vector<2, float> ceiling_sky_offset{};
    std::array<float, 4> mipmap_distances = {4.0f, 3.0f, 2.0f, 1.0f};
    std::array<float, 4> lod_distances = {1.2f, 0.9f, 0.6f, 0.3f};
    float perspective_distance = 0.0f;
    float gouraud_distance = 0.0f;
};

class level_adjoin {
public:
    std::uint32_t flags = 0;
    // The adjoin that leads back from the other side.
    std::int32_t mirror = 0;
    float distance = 0.0f;
};

class level_surface {
public:
    // Index into the level's materials; negative for none.
    std::int32_t material = 0;
    std::uint32_t surface_flags = 0;
    std::uint32_t face_flags = 0;
    std::uint32_t geometry_mode = 0;
    std::uint32_t lighting_mode = 0;
    std::uint32_t texture_mode = 0;
    // Index into the level's adjoins; negative for a solid surface.
    std::int32_t adjoin = 0;
    // The number written for the sector behind the adjoin; 0 without one.
    // Not checked against the sector list.
    std::int32_t adjoined_sector = 0;
    float extra_light = 0.0f;
    // Per corner: vertex index, texture vertex index (negative for none) and
    // light intensity.
    std::vector<std::tuple<int, int, float>> vertices;
    math::vector<3, float> normal{};
    math::vector<2, float> texture_offset{};
    math::vector<3, float> thrust{};
};

class level_sector {
public:
    // As written in the file; adjoined surfaces name their sector by it.
    std::int32_t number = 0;
    std::uint32_t flags = 0;
    float ambient_light = 0.0f;
    float extra_light = 0.0f;
    // Index into the level's colormaps; negative for none.
    std::int32_t colormap_index = 0;
    content::assets::colormap const* colormap = nullptr;
    math::vector<3, float> tint{};
    // Both boxes bound the sector's vertices once the level is loaded.
    math::box<3, float> bound_box{};
    math::box<3, float> collide_box{};
    content::assets::sound const* sound = nullptr;
    float sound_volume = 0.0f;
    math::vector<3, float> center{};
    float radius = 0.0f;
    std::vector<std::uint32_t> vertices;
    // The sector is bounded by surfaces first_surface to first_surface +
    // surface_count - 1.
    std::int32_t first_surface = 0;
    std::int32_t surface_count = 0;
    math::vector<3, float> thrust{};
};

// A JKL file. Records are addressed by their position in these lists. Every
// index that a loaded level holds lies inside the list it names, or is
// negative where that means none. A surface's adjoined_sector is not an
// index: it is the number written for the sector behind the adjoin, or 0
// where no sector holds the adjoin's mirror surface, and may lie outside the
// sector list. Every asset pointed to belongs to the content manager that
// loaded the level.
class level : public asset {
public:
    using loader = loaders::level_loader;

    level_header header;
    // Material (null until the level is complete), the two numbers of its
    // line, its file name.
    std::vector<std::tuple<content::assets::material const*, float, float, std::string>> materials;
    // The colormap that templates, things and materials are coloured with.
    content::assets::colormap const* first_colormap = nullptr;
    std::vector<content::assets::colormap const*> colormaps;
    // The texts that the string values of cogs refer to.
    std::vector<std::unique_ptr<std::string>> cog_strings;
    // Script (null when it did not load) and the values of its symbols.
    std::vector<std::tuple<content::assets::script const*, std::vector<cog::vm::value>>> cogs;
    std::vector<math::vector<3, float>> vertices;
    std::vector<math::vector<2, float>> texture_vertices;
    std::vector<level_adjoin> adjoins;
    std::vector<level_surface> surfaces;
    std::vector<level_sector> sectors;
    // Every templates section starts with a default template; the first of
    // them, at position 0, is "none".
    std::vector<thing_template> templates;
    // Lower-case name to position in templates; the first definition wins.
    std::unordered_map<std::string, int> template_map;
    // One record per placed thing, in file order.
    std::vector<thing_template> things;
};

} // namespace tolm::content::assets
