#pragma once

#include "base/content/asset.hpp"
#include "base/math/vector.hpp"
#include "game/content/assets/color_palette.hpp"

namespace tolm::content::loaders {
class colormap_loader;
}

namespace tolm::content::assets {

// A CMP file: the palette of 8-bit images, the palette their light is drawn
// with and the tint that colours the light of the sectors using it.
class colormap : public asset {
public:
    using loader = loaders::colormap_loader;

    color_palette palette{};
    // Entry i is the palette colour that the first light table gives index i.
    color_palette light_palette{};
    // Red, green, blue, as stored.
    math::vector<3, float> tint{};
};

} // namespace tolm::content::assets
