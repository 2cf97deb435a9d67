#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tolm::demo {

// The demo's palette: eight ramps of 32 shades, darkest first. A colour is
// ramp * 32 + shade.
enum class ramp : unsigned int { grey, brick, sand, moss, sky, gold, plum, teal };

constexpr unsigned int ramp_size = 32;
constexpr unsigned char shade(ramp r, unsigned int level) {
    return static_cast<unsigned char>(static_cast<unsigned int>(r) * ramp_size +
                                      (level < ramp_size ? level : ramp_size - 1));
}

std::array<unsigned char, 3> palette_color(unsigned int index);

// An 8-bit image, row after row from the top.
struct image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    image(int width, int height, unsigned char fill = 0);
    unsigned char& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

image checkers(int size, int tile, unsigned char a, unsigned char b);
// Rows of bricks of one ramp, each brick a shade of its own, in mortar.
image bricks(int size, ramp r, unsigned char mortar);
// From the darkest shade at the top to the brightest at the bottom.
image gradient(int size, ramp r);
// A panel of one ramp with the decimal digits of number in its middle.
image digits(int size, unsigned int number, ramp r);

// The glyph of a character in the 5 x 7 font, one byte per row, bit 4 the
// leftmost column; lower case draws as upper case, characters without a
// glyph are blank.
std::array<std::uint8_t, 7> glyph(char c);

// Draws text in the 5 x 7 font at (x, y), each font pixel a scale x scale
// block of the given colour.
void draw_text(image& target, int x, int y, std::string const& text, int scale, unsigned char color);

} // namespace tolm::demo
