/*
 * Builds a cel by wrapping the texture name and its box as a texture and keeping the image box
 * beside it.
 */
#include "game/content/assets/bitmap.hpp"

namespace tolm::content::assets {

bitmap_cel::bitmap_cel(unsigned int texture_name, math::box<2, int> const& texture_box,
                       math::box<2, int> const& image_box)
    : texture(texture_name, texture_box), image_box(image_box) {}

} // namespace tolm::content::assets
