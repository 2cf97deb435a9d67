#pragma once

#include "base/content/asset.hpp"
#include "base/content/assets/texture.hpp"
#include "base/math/box.hpp"

#include <vector>

namespace tolm::content::loaders {
class material_loader;
}

namespace tolm::content::assets {

// One cel of a material: its image through the palette, with transparency,
// and through the light palette, opaque. Owns both GL textures.
class material_cel {
public:
    texture diffuse;
    texture light;

    material_cel(unsigned int diffuse_name, unsigned int light_name, math::box<2, int> const& box);
};

// A MAT file's cels. size is the cel size that texture coordinates are
// divided by; it is empty exactly when there are no cels, so a user that
// draws a cel never divides by zero.
class material : public asset {
public:
    using loader = loaders::material_loader;

    math::box<2, int> size{};
    std::vector<material_cel> cels;
};

} // namespace tolm::content::assets
