#pragma once

#include "base/content/asset.hpp"
#include "base/content/assets/texture.hpp"
#include "base/math/box.hpp"
#include "game/content/assets/color_palette.hpp"

#include <vector>

namespace tolm::content::loaders {
class bitmap_loader;
}

namespace tolm::content::assets {

// One image of a bitmap, in the top-left corner of its power-of-two texture.
// Owns the GL texture.
class bitmap_cel {
public:
    assets::texture texture;
    // The part of the texture that the image covers, from (0, 0).
    math::box<2, int> image_box;

    bitmap_cel(unsigned int texture_name, math::box<2, int> const& texture_box,
               math::box<2, int> const& image_box);
};

// A BM file's cels, and its own palette (all zero when it has none).
class bitmap : public asset {
public:
    using loader = loaders::bitmap_loader;

    std::vector<bitmap_cel> cels;
    color_palette palette{};
};

} // namespace tolm::content::assets
