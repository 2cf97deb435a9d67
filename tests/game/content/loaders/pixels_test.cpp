/*
 * Pins down the pixel conversions on images small enough to check by hand: palette bytes to
 * colours, palette indices and 16-bit words to four-byte RGBA pixels, transparency, and padding an
 * image to its texture's size. An indexed image is converted first and has its transparent pixels
 * cleared in a second step, while 16-bit words get both in one call.
 */
#include "game/content/loaders/pixels.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace tolm::content::loaders;
using tolm::content::assets::color;
using tolm::content::assets::color_palette;
using rgba = std::vector<unsigned char>;

TEST(pixels_test, texture_sides_are_the_next_powers_of_two) {
    struct side_case {
        std::uint32_t side;
        std::uint32_t texture_side;
    };
    // Zero stays zero and exact powers stay as they are; other sides go up, so 59 gives 64 and 65
    // gives 128. The case just above 2^29 covers large sides, where the result is still 2^30.
    for (auto const& c :
         {side_case{0, 0}, side_case{1, 1}, side_case{2, 2}, side_case{3, 4}, side_case{59, 64},
          side_case{60, 64}, side_case{64, 64}, side_case{65, 128}, side_case{(1u << 29) + 1, 1u << 30},
          side_case{max_texture_side, max_texture_side}}) {
        EXPECT_EQ(next_power_of_two(c.side), c.texture_side) << c.side;
    }
}

TEST(pixels_test, a_stored_palette_is_red_green_and_blue_of_each_entry_in_turn) {
    stored_palette stored{};
    stored[0] = 1;
    stored[1] = 2;
    stored[2] = 3;
    stored[3] = 4;
    // Byte 767 is 255 * 3 + 2, the blue of the last entry, so the palette's far end is checked as
    // well.
    stored[767] = 255;

    color_palette const palette = palette_from_bytes(stored);

    EXPECT_EQ(palette[0], color(1, 2, 3));
    EXPECT_EQ(palette[1], color(4, 0, 0));
    EXPECT_EQ(palette[255], color(0, 0, 255));
}

TEST(pixels_test, rgb565_fields_scale_to_bytes_rounding_down) {
    struct word_case {
        std::uint16_t word;
        color expected;
    };
    for (auto const& c : {word_case{0xFFFF, color(255, 255, 255)}, word_case{0x07E0, color(0, 255, 0)},
                          word_case{0xF800, color(255, 0, 0)}, word_case{0x001F, color(0, 0, 255)},
                          word_case{0x0000, color(0, 0, 0)},
                          // green 21 of 63 is 85; red 1 of 31 is 8.2; blue 30 of 31 is 246.8
                          word_case{21 << 5, color(0, 85, 0)}, word_case{1 << 11, color(8, 0, 0)},
                          word_case{30, color(0, 0, 246)}}) {
        EXPECT_EQ(rgb565_color(c.word), c.expected) << std::hex << c.word;
    }
}

TEST(pixels_test, indices_take_their_palette_colours_opaque) {
    color_palette palette{};
    palette[0] = color(1, 2, 3);
    palette[7] = color(10, 20, 30);
    palette[255] = color(200, 201, 202);
    unsigned char const indices[] = {7, 0, 255};

    EXPECT_EQ(indexed_to_rgba(indices, 3, palette),
              (rgba{10, 20, 30, 255, 1, 2, 3, 255, 200, 201, 202, 255}));
}

// Two values can be transparent at once. Index 0 matches neither 5 nor 9 and stays opaque; the
// other pixels lose only their alpha byte.
TEST(pixels_test, transparency_clears_alpha_of_either_value_and_keeps_the_colour) {
    color_palette palette{};
    palette[0] = color(1, 1, 1);
    palette[5] = color(5, 5, 5);
    palette[9] = color(9, 9, 9);
    unsigned char const indices[] = {0, 5, 9, 5};
    rgba image = indexed_to_rgba(indices, 4, palette);

    make_transparent(image, indices, 5, 9);

    EXPECT_EQ(image, (rgba{1, 1, 1, 255, 5, 5, 5, 0, 9, 9, 9, 0, 5, 5, 5, 0}));
}

TEST(pixels_test, transparent_values_are_compared_on_all_32_bits) {
    color_palette palette{};
    unsigned char const indices[] = {0, 1};
    rgba image = indexed_to_rgba(indices, 2, palette);
    // Cut to a byte, 256 would be 0 and 0x101 would be 1, and both pixels would turn transparent.
    // Neither may match, so a value outside the index range means no transparency.
    make_transparent(image, indices, 256, 0x101);
    EXPECT_EQ(image[3], 255);
    EXPECT_EQ(image[7], 255);

    std::uint16_t const words[] = {0x0000, 0xFFFF};
    // Cut to 16 bits, 0x10000 would equal the first word, 0x0000.
    rgba const converted = rgb565_to_rgba(words, 2, 0x10000);
    EXPECT_EQ(converted[3], 255);
    EXPECT_EQ(converted[7], 255);
}

TEST(pixels_test, rgb565_transparency_keeps_the_converted_colour) {
    std::uint16_t const words[] = {0xFFFF, 0x07E0};
    EXPECT_EQ(rgb565_to_rgba(words, 2, 0x07E0), (rgba{255, 255, 255, 255, 0, 255, 0, 0}));
}

TEST(pixels_test, padding_puts_each_image_row_at_column_0_of_its_texture_row) {
    // A 3 x 2 image: pixel (x, y) has every byte 10 * y + x + 1.
    rgba image;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // All four bytes of a pixel are equal, so one number identifies it: row 0 holds 1, 2,
            // 3 and row 1 holds 11, 12, 13.
            image.insert(image.end(), 4, static_cast<unsigned char>(10 * y + x + 1));
        }
    }

    rgba const texture = pad_image(image, 3, 2, 4, 4);

    ASSERT_EQ(texture.size(), 4u * 4u * 4u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Texture pixels right of column 2 or below row 1 are zero in every byte, alpha
            // included, so the padding is transparent.
            unsigned char const expected = (x < 3 && y < 2) ? static_cast<unsigned char>(10 * y + x + 1) : 0;
            EXPECT_THAT(rgba(texture.begin() + (y * 4 + x) * 4, texture.begin() + (y * 4 + x + 1) * 4),
                        testing::Each(expected))
                << x << "," << y;
        }
    }
}

TEST(pixels_test, an_image_that_fills_its_texture_is_unchanged) {
    rgba const image = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(pad_image(image, 2, 1, 2, 1), image);
    EXPECT_TRUE(pad_image(rgba{}, 0, 0, 0, 0).empty());
    // A width of zero leaves no pixels even when the height is not zero.
    EXPECT_TRUE(pad_image(rgba{}, 0, 5, 0, 8).empty());
    // Rows without pixels are not walked one by one.
    EXPECT_TRUE(pad_image(rgba{}, 0, max_texture_side, 0, max_texture_side).empty());
}

} // namespace
