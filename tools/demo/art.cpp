/*
 * Draws small square textures and text as 8-bit images whose pixels are palette indices, not
 * colours. The pattern functions pick indices through shade, and palette_color turns an index into
 * RGB when a colormap is built, so both must agree on the ramp layout. Text goes through glyph,
 * which looks up seven row bytes, and draw_text, which enlarges them into an existing image.
 * Nothing here keeps state between calls, so equal arguments give equal pictures.
 */
#include "demo/art.hpp"

#include <algorithm>
#include <cstddef>

namespace tolm::demo {

namespace {

// The brightest colour of each ramp; a shade scales it from a quarter up.
constexpr std::array<std::array<unsigned int, 3>, 8> ramp_tops = {{
    {230, 230, 230}, // grey
    {200, 70, 50},   // brick
    {225, 190, 130}, // sand
    {110, 190, 90},  // moss
    {100, 150, 240}, // sky
    {250, 210, 60},  // gold
    {180, 100, 200}, // plum
    {80, 200, 200},  // teal
}};

// 5 x 7 glyphs of the digits and the letters.
constexpr std::array<std::array<std::uint8_t, 7>, 10> digit_glyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

// Ordered A to Z, because glyph indexes it by distance from 'A'.
constexpr std::array<std::array<std::uint8_t, 7>, 26> letter_glyphs = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
}};

} // namespace

// Splits the index into ramp and level, then scales the ramp's top colour by (8 + 3 * level) /
// 101. Index 32 is brick at level 0: 200 * 8 / 101 gives red 15. Index 63 is level 31, where the
// factor is exactly 1 and red is 200. Indices from 256 wrap round to the first ramp.
std::array<unsigned char, 3> palette_color(unsigned int index) {
    auto const& top = ramp_tops.at((index / ramp_size) % ramp_tops.size());
    unsigned int const level = index % ramp_size;
    std::array<unsigned char, 3> color{};
    for (std::size_t i = 0; i < 3; ++i) {
        color[i] = static_cast<unsigned char>(top[i] * (8 + 3 * level) / (8 + 3 * (ramp_size - 1)));
    }
    return color;
}

image::image(int width, int height, unsigned char fill)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, fill) {}

// Tiles whose column and row numbers add up to an even number get a, so the top left one does. The
// tile size must not be zero.
image checkers(int size, int tile, unsigned char a, unsigned char b) {
    image out(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            out.at(x, y) = ((x / tile + y / tile) % 2 == 0) ? a : b;
        }
    }
    return out;
}

// A size of 64 gives bricks 16 wide and 8 high, mortar included. Sizes below 8 would make the
// brick height zero and divide by it.
image bricks(int size, ramp r, unsigned char mortar) {
    int const brick_height = size / 8;
    int const brick_width = size / 4;
    image out(size, size, mortar);
    for (int y = 0; y < size; ++y) {
        int const row = y / brick_height;
        // The last line of each row, like the last column of each brick below, keeps the mortar
        // that filled the image.
        if (y % brick_height == brick_height - 1) {
            continue;
        }
        // Odd rows shift by half a brick, so vertical joints don't line up.
        int const offset = (row % 2) * brick_width / 2;
        for (int x = 0; x < size; ++x) {
            int const column = (x + offset) / brick_width;
            if ((x + offset) % brick_width == brick_width - 1) {
                continue;
            }
            // A brick's shade from its place, so that neighbours differ.
            unsigned int const level = 14 + static_cast<unsigned int>((row * 7 + column * 5) % 9);
            // Levels run from 14 to 22, and the brick's top line is 4 brighter as a highlight, so
            // the sum stays within the ramp.
            out.at(x, y) = shade(r, level + (y % brick_height == 0 ? 4 : 0));
        }
    }
    return out;
}

image gradient(int size, ramp r) {
    image out(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            out.at(x, y) = shade(r, static_cast<unsigned int>(y * static_cast<int>(ramp_size) / size));
        }
    }
    return out;
}

image digits(int size, unsigned int number, ramp r) {
    image out(size, size, shade(r, 20));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) {
                out.at(x, y) = shade(r, 8);
            }
        }
    }
    std::string const text = std::to_string(number);
    // Each digit takes 6 font columns, gap included, and 4 more leave a margin. One digit at size
    // 64 gets scale 64 / 10 = 6. The width then drops the last gap, giving 30 pixels and a left
    // edge at 17.
    int const scale = std::max(1, size / (6 * static_cast<int>(text.size()) + 4));
    int const width = (6 * static_cast<int>(text.size()) - 1) * scale;
    draw_text(out, (size - width) / 2, (size - 7 * scale) / 2, text, scale, shade(ramp::grey, ramp_size - 1));
    return out;
}

std::array<std::uint8_t, 7> glyph(char c) {
    if (c >= '0' && c <= '9') {
        return digit_glyphs[static_cast<std::size_t>(c - '0')];
    }
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (c >= 'A' && c <= 'Z') {
        return letter_glyphs[static_cast<std::size_t>(c - 'A')];
    }
    return {};
}

void draw_text(image& target, int x, int y, std::string const& text, int scale, unsigned char color) {
    for (char const c : text) {
        auto const rows = glyph(c);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Column 0 tests bit 4, the leftmost; clear bits leave the target's pixel as it
                // was.
                if ((rows[static_cast<std::size_t>(row)] >> (4 - column) & 1) == 0) {
                    continue;
                }
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        int const px = x + column * scale + dx;
                        int const py = y + row * scale + dy;
                        // Clipping per pixel lets text run over any edge of the image.
                        if (px >= 0 && py >= 0 && px < target.width && py < target.height) {
                            target.at(px, py) = color;
                        }
                    }
                }
            }
        }
        // Five glyph columns plus one blank; characters without a glyph advance just as far.
        x += 6 * scale;
    }
}

} // namespace tolm::demo
