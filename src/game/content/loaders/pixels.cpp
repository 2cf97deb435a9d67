/*
 * Turns palette indices and 16-bit colour words into RGBA images of four bytes a pixel. The
 * converters set alpha to 255, apart from words equal to the transparent value; make_transparent
 * clears alpha in a finished image, and pad_image copies one into a larger texture.
 */
#include "game/content/loaders/pixels.hpp"

#include <algorithm>
#include <cassert>

namespace tolm::content::loaders {

// A side of 5 goes through 1, 2 and 4 to 8; 0 stays 0. Beyond 2^31 the shift would turn result
// into 0 and the loop would not end, so side must keep to its bound.
std::uint32_t next_power_of_two(std::uint32_t side) {
    assert(side <= max_texture_side);
    std::uint32_t result = side == 0 ? 0 : 1;
    while (result < side) {
        result <<= 1;
    }
    return result;
}

assets::color_palette palette_from_bytes(stored_palette const& rgb) {
    assets::color_palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = assets::color(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    }
    return palette;
}

// Scales each field to 0 to 255, rounding down: 0x8410 holds 16, 32 and 16 and gives 131, 129 and
// 131.
assets::color rgb565_color(std::uint16_t word) {
    unsigned int const red = (word >> 11) & 0x1F;
    unsigned int const green = (word >> 5) & 0x3F;
    unsigned int const blue = word & 0x1F;
    return assets::color(red * 255 / 31, green * 255 / 63, blue * 255 / 31);
}

rgba_image indexed_to_rgba(unsigned char const* indices, std::size_t count,
                           assets::color_palette const& palette) {
    rgba_image image(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        auto const& c = palette[indices[i]];
        image[i * 4] = c[0];
        image[i * 4 + 1] = c[1];
        image[i * 4 + 2] = c[2];
        image[i * 4 + 3] = 255;
    }
    return image;
}

rgba_image rgb565_to_rgba(std::uint16_t const* words, std::size_t count, std::uint32_t transparent) {
    rgba_image image(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        auto const c = rgb565_color(words[i]);
        image[i * 4] = c[0];
        image[i * 4 + 1] = c[1];
        image[i * 4 + 2] = c[2];
        // transparent is wider than a word, so a value above 0xFFFF matches none and the image
        // stays opaque.
        image[i * 4 + 3] = words[i] == transparent ? 0 : 255;
    }
    return image;
}

void make_transparent(rgba_image& image, unsigned char const* indices, std::uint32_t first,
                      std::uint32_t second) {
    std::size_t const count = image.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] == first || indices[i] == second) {
            image[i * 4 + 3] = 0;
        }
    }
}

rgba_image pad_image(rgba_image const& image, std::uint32_t width, std::uint32_t height,
                     std::uint32_t texture_width, std::uint32_t texture_height) {
    assert(texture_width >= width && texture_height >= height);
    assert(image.size() == std::size_t{width} * height * 4);
    rgba_image texture(std::size_t{texture_width} * texture_height * 4, 0);
    if (width == 0) {
        // Nothing to copy, however many rows the image claims.
        return texture;
    }
    std::size_t const row = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are packed in the source but spaced by the texture's width: for 3 by 2 into 4 by 2,
        // row 1 moves from byte 12 to byte 16. The rest stays zero, transparent black.
        std::copy_n(image.data() + y * row, row, texture.data() + std::size_t{y} * texture_width * 4);
    }
    return texture;
}

} // namespace tolm::content::loaders
