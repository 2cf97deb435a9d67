#pragma once

#include "base/math/box.hpp"

namespace tolm::content::assets {

// Where a character lies in its font's bitmap, in pixels and in texture coordinates.
class glyph {
public:
    math::box<2, int> pixel_box;
    math::box<2, float> texture_box;
};

} // namespace tolm::content::assets
