#pragma once

#include "base/math/vector.hpp"

#include <array>

namespace tolm::content::assets {

// Red, green and blue, one byte each.
using color = math::vector<3, unsigned char>;

// The 256 colours that 8-bit images index.
using color_palette = std::array<color, 256>;

} // namespace tolm::content::assets
