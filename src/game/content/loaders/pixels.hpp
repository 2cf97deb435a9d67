#pragma once

#include "game/content/assets/color_palette.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolm::content::loaders {

// An RGBA image, four bytes a pixel (red, green, blue, alpha), row after row.
using rgba_image = std::vector<unsigned char>;

// A palette as the binary formats store it: red, green and blue of each
// entry in turn.
using stored_palette = std::array<unsigned char, 256 * 3>;

assets::color_palette palette_from_bytes(stored_palette const& rgb);

// The largest side whose texture side still fits a signed 32-bit int.
constexpr std::uint32_t max_texture_side = 1u << 30;

// The smallest power of two not below side; 0 stays 0. side is at most
// max_texture_side.
std::uint32_t next_power_of_two(std::uint32_t side);

// The colour of an RGB565 word (red in bits 15-11, green 10-5, blue 4-0),
// each field scaled to 0-255 and rounded down.
assets::color rgb565_color(std::uint16_t word);

// The palette colours of count indices, opaque.
rgba_image indexed_to_rgba(unsigned char const* indices, std::size_t count,
                           assets::color_palette const& palette);

// The colours of count RGB565 words; a word equal to transparent (compared
// on all 32 bits) gets alpha 0 and keeps its colour.
rgba_image rgb565_to_rgba(std::uint16_t const* words, std::size_t count, std::uint32_t transparent);

// Clears the alpha of every pixel whose index equals first or second,
// compared on all 32 bits, so that values above 255 never match.
void make_transparent(rgba_image& image, unsigned char const* indices, std::uint32_t first,
                      std::uint32_t second);

// The image at the top-left corner of a texture_width x texture_height image
// of transparent black; the texture sides are not below the image's.
rgba_image pad_image(rgba_image const& image, std::uint32_t width, std::uint32_t height,
                     std::uint32_t texture_width, std::uint32_t texture_height);

} // namespace tolm::content::loaders
