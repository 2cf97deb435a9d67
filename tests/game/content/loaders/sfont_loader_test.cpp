/*
 * Font files built in memory are loaded through the content manager into glyph tables and OpenGL
 * textures. The tests follow a file from its header over the character ranges and their column
 * entries to the embedded bitmap, whose first cel becomes the font's texture. Pixel boxes hold
 * glyph sizes, while texture boxes hold positions inside a texture that can be larger than the
 * image. Further tests cover fallback glyphs, extreme values, corrupt or shortened files and the
 * lifetime of the texture.
 */
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/sfont.hpp"
#include "game/content/loaders/sfont_loader.hpp"
#include "writers/bm_writer.hpp"
#include "support/gl_context.hpp"
#include "support/memory_file_system.hpp"
#include "writers/sft_writer.hpp"
#include "support/texture_readback.hpp"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tolm::content::content_manager;
using tolm::content::assets::bitmap;
using tolm::content::assets::color;
using tolm::content::assets::colormap;
using tolm::content::assets::font;
using tolm::content::assets::glyph;
using tolm::content::assets::sfont;
using tolm::content::assets::texture;
using tolm::content::loaders::sfont_loader;
using tolm::content::loaders::texture_coordinate;
using tolm::diagnostics::error_level;
using tolm::diagnostics::error_location;
using tolm::diagnostics::stored_report;
using tolm::math::box;
using tolm::writers::bm_writer;
using tolm::test::memory_file_system;
using tolm::writers::sft_writer;

// An 8-bit image of width x height pixels, all of index 1.
std::string image(std::uint32_t width, std::uint32_t height) {
    // Index 1 is the palette entry that the colour tests set, so each texel shows which palette
    // was used.
    return bm_writer(8)
        .add_cel(width, height, std::vector<std::uint32_t>(std::size_t{width} * height, 1))
        .build();
}

// Loading a font creates a texture, hence the GL context of the base class. The manager is
// declared after the report and the file system it was built from, so it is destroyed before them.
class sfont_loader_test : public tolm::test::gl_context_test {
protected:
    void SetUp() override {
        gl_context_test::SetUp();
        map.palette[1] = color(10, 20, 30);
    }

    // The name must differ for each font loaded in one test, since a manager returns the asset it
    // already holds for a repeated name.
    sfont const& load(std::string const& data, std::string const& name = "test.sft") {
        files.add("ui/sft/" + name, data);
        return manager->load<sfont>(name, std::cref(map));
    }

    // The report must hold exactly two entries, of which the first is examined, so a test that
    // provokes a second failure has to clear the report in between. Its location gives the full
    // path with all positions zero.
    void expect_error_reported(std::string const& stage, std::string const& name) {
        ASSERT_EQ(report.get_errors().size(), 2u);
        auto const& error = report.get_errors().front();
        EXPECT_EQ(error.level, error_level::error);
        EXPECT_EQ(error.stage, stage);
        EXPECT_EQ(error.reason, "file corrupt");
        EXPECT_EQ(error.location, error_location("ui/sft/" + name, 0, 0, 0, 0));
    }

    colormap map;
    memory_file_system files;
    stored_report report;
    // Held by pointer so that a test can destroy the manager, and the fonts with it, before the
    // fixture ends.
    std::unique_ptr<content_manager> manager = std::make_unique<content_manager>(report, files);
};

TEST_F(sfont_loader_test, one_printable_range_gives_95_glyphs) {
    // Both ends of a range count: 126 - 32 + 1 = 95 codes. The image is 95 x 8 = 760 pixels wide,
    // and '~' comes out 8 pixels wide and as high as the image.
    sfont const& f = load(sft_writer().add_range(32, 126).set_bitmap(image(760, 9)).build());
    EXPECT_EQ(f.glyphs.size(), 95u);
    EXPECT_EQ(f.get_glyph('~').pixel_box, (box<2, int>({0, 0}, {8, 9})));
    EXPECT_EQ(f.line_height(), 9);
}

TEST_F(sfont_loader_test, glyph_boxes_are_in_pixels_and_in_texture_coordinates) {
    // A 200 x 12 image lies in a 256 x 16 texture.
    sfont const& f =
        load(sft_writer().add_range('A', 'B', {{10, 8}, {18, 5}}).set_bitmap(image(200, 12)).build());

    // The entry {10, 8} means column 10 and width 8. The pixel box drops the column and runs from
    // 0 to 8, while the texture box keeps it: 10/256 to 18/256 across and 12/16 = 0.75 down. For
    // 'B' the right edge is 18 + 5 = 23.
    glyph const& a = f.get_glyph('A');
    EXPECT_EQ(a.pixel_box, (box<2, int>({0, 0}, {8, 12})));
    EXPECT_EQ(a.texture_box, (box<2, float>({10.0f / 256.0f, 0.0f}, {18.0f / 256.0f, 0.75f})));
    EXPECT_EQ(f.get_glyph('B').texture_box.max.x(), 23.0f / 256.0f);
    EXPECT_EQ(f.line_height(), 12);
    EXPECT_EQ(f.get_texture().get_size(), (box<2, int>({0, 0}, {256, 16})));
    // The font hands out the texture of its bitmap's first cel and makes no second one.
    EXPECT_EQ(f.get_texture().get_id(), f.bitmap->cels.front().texture.get_id());
    EXPECT_EQ(f.get_kerning('A', 'V'), 0);
}

TEST_F(sfont_loader_test, the_embedded_image_is_coloured_through_the_colormap) {
    sfont const& f = load(sft_writer().add_range('a', 'a').set_bitmap(image(2, 2)).build());
    auto const texels = tolm::test::read_texels(f.get_texture().get_id());
    EXPECT_EQ(tolm::test::texel(texels, 2, 1, 1), (std::vector<unsigned char>{10, 20, 30, 255}));
}

// The loader accepts a bitmap in place of a colormap and takes the colours from that bitmap's
// palette. With a 1 x 1 image the whole readback is a single RGBA texel.
TEST_F(sfont_loader_test, a_loader_built_from_a_bitmap_colours_through_its_palette) {
    bitmap source;
    source.palette[1] = color(1, 2, 3);
    std::string const data = sft_writer().add_range('a', 'a').set_bitmap(image(1, 1)).build();
    files.add("ui/sft/own.sft", data);

    sfont const& f = manager->load<sfont>("own.sft", std::cref(source));

    EXPECT_EQ(tolm::test::read_texels(f.get_texture().get_id()), (std::vector<unsigned char>{1, 2, 3, 255}));
}

// The first range sets 'A' to width 1 and 'B' to width 2. The second adds the five characters 60
// to 64, but its width 3 for 'A' is dropped. Codes 321, 577 and 578 reduce to 65, 65 and 66, which
// are taken already, so 2 + 5 = 7 glyphs remain.
TEST_F(sfont_loader_test, the_first_entry_for_a_character_stays) {
    sfont const& f = load(sft_writer()
                              .add_range(65, 66, {{0, 1}, {0, 2}})
                              .add_range(60, 65, {{0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 3}})
                              // 321 and 577 have the low byte 65.
                              .add_range(321, 321, {{0, 4}})
                              .add_range(577, 578, {{0, 5}, {0, 6}})
                              .set_bitmap(image(16, 4))
                              .build());

    EXPECT_EQ(f.get_glyph('A').pixel_box.max.x(), 1);
    EXPECT_EQ(f.get_glyph('B').pixel_box.max.x(), 2);
    EXPECT_EQ(f.get_glyph('<').pixel_box.max.x(), 9);
    EXPECT_EQ(f.glyphs.size(), 2u + 5u);
}

// Code 321 is 256 + 65, so it claims 'A' first and the plain code 65 after it changes nothing.
// File order decides, not which code is the exact match.
TEST_F(sfont_loader_test, low_bytes_of_codes_name_the_characters) {
    sfont const& f = load(sft_writer()
                              .add_range(321, 321, {{0, 4}})
                              .add_range(65, 65, {{0, 1}})
                              .set_bitmap(image(8, 2))
                              .build());
    EXPECT_EQ(f.glyphs.size(), 1u);
    EXPECT_EQ(f.get_glyph('A').pixel_box.max.x(), 4);
}

// The range from 70 down to 65 has no entries. The next range therefore starts right after its two
// codes, and 'x' is found only if nothing more was skipped.
TEST_F(sfont_loader_test, a_reversed_range_consumes_only_its_codes) {
    sfont const& f =
        load(sft_writer().add_range(70, 65, {}).add_range('x', 'x').set_bitmap(image(8, 2)).build());
    EXPECT_EQ(f.glyphs.size(), 1u);
    EXPECT_EQ(f.glyphs.count('x'), 1u);
}

// 65535 is the largest 16-bit code, so a 16-bit counter would wrap to 0 after it and never pass
// the end of the range. Codes 65280 to 65535 run through every low byte once, which gives 256
// glyphs.
TEST_F(sfont_loader_test, a_range_ending_at_65535_ends) {
    sfont const& single =
        load(sft_writer().add_range(65535, 65535, {{3, 4}}).set_bitmap(image(8, 2)).build());
    ASSERT_EQ(single.glyphs.size(), 1u);
    EXPECT_EQ(single.get_glyph(static_cast<char>(0xFF)).pixel_box.max.x(), 4);

    sfont const& wide =
        load(sft_writer().add_range(65280, 65535).set_bitmap(image(8, 2)).build(), "wide.sft");
    EXPECT_EQ(wide.glyphs.size(), 256u);
}

// Addresses are compared, so the fallback has to be the stored glyph itself and not an equal copy.
// The first glyph is the one at the beginning of the table.
TEST_F(sfont_loader_test, characters_outside_every_range_get_the_first_glyph_of_the_table) {
    sfont const& f = load(sft_writer().add_range('a', 'c').set_bitmap(image(24, 3)).build());
    glyph const& first = f.glyphs.begin()->second;
    EXPECT_EQ(&f.get_glyph('Z'), &first);
    EXPECT_EQ(&f.get_glyph('\0'), &first);
}

// With no glyph to fall back on, lookups still return a glyph, one with zero boxes. The line
// height is 2 all the same, because it comes from the image.
TEST_F(sfont_loader_test, a_font_without_ranges_answers_an_empty_glyph) {
    sfont const& f = load(sft_writer().set_bitmap(image(8, 2)).build());
    EXPECT_TRUE(f.glyphs.empty());
    EXPECT_EQ(f.get_glyph('a').pixel_box, (box<2, int>()));
    EXPECT_EQ(f.get_glyph('a').texture_box, (box<2, float>()));
    EXPECT_EQ(f.line_height(), 2);
}

// The width 3 comes from the entry and survives, while the height comes from the missing cel and
// is 0. Without a texture size the texture box stays all zero.
TEST_F(sfont_loader_test, a_font_whose_image_has_no_cel_has_no_texture_and_empty_texture_boxes) {
    sfont const& f =
        load(sft_writer().add_range('a', 'a', {{2, 3}}).set_bitmap(bm_writer(8).build()).build());
    EXPECT_EQ(f.get_texture().get_id(), texture::no_texture);
    EXPECT_EQ(f.get_texture().get_size(), (box<2, int>()));
    EXPECT_EQ(f.line_height(), 0);
    EXPECT_EQ(f.get_glyph('a').pixel_box, (box<2, int>({0, 0}, {3, 0})));
    EXPECT_EQ(f.get_glyph('a').texture_box, (box<2, float>()));
}

// One third has no exact binary form, so the second check would notice a result that was not a
// single-precision quotient. A side of 0 gives 0 instead of infinity.
TEST_F(sfont_loader_test, texture_coordinates_divide_in_single_precision_and_zero_sides_give_zero) {
    EXPECT_EQ(texture_coordinate(10, 256.0f), 10.0f / 256.0f);
    EXPECT_EQ(texture_coordinate(1, 3.0f), 1.0f / 3.0f);
    EXPECT_EQ(texture_coordinate(10, 0.0f), 0.0f);
    // x + width beyond a 32-bit int.
    EXPECT_EQ(texture_coordinate(std::int64_t{0x7FFFFFFF} + 1, 1.0f), 2147483648.0f);
}

// Column plus width is 2 x 2147483647 = 4294967294, too large for a signed 32-bit int, so the sum
// has to be formed in 64 bits. As a float it rounds to 4294967296, and divided by 256 it gives
// 16777216.
TEST_F(sfont_loader_test, extreme_glyph_columns_do_not_overflow) {
    sfont const& f =
        load(sft_writer().add_range('a', 'a', {{0x7FFFFFFF, 0x7FFFFFFF}}).set_bitmap(image(256, 1)).build());
    EXPECT_EQ(f.get_glyph('a').texture_box.max.x(),
              static_cast<float>(std::int64_t{0x7FFFFFFF} * 2) / 256.0f);
}

TEST_F(sfont_loader_test, wrong_magic_is_corrupt) {
    files.add("ui/sft/bad.sft",
              sft_writer().set_magic("SFNt").add_range('a', 'a').set_bitmap(image(8, 2)).build());
    EXPECT_THROW(manager->load<sfont>("bad.sft", std::cref(map)), tolm::io::file_corrupt_exception);
    expect_error_reported("sfont_loader::deserialize", "bad.sft");
}

// The image is part of the font file, so its error names the bitmap stage but the font's path. The
// cases are a wrong magic and a bitmap of 4 bits.
TEST_F(sfont_loader_test, a_failing_embedded_image_reports_under_the_bitmap_stage_at_the_font_path) {
    files.add("ui/sft/bad_image.sft",
              sft_writer().add_range('a', 'a').set_bitmap(bm_writer(8).set_magic("XM  ").build()).build());
    EXPECT_THROW(manager->load<sfont>("bad_image.sft", std::cref(map)), tolm::io::file_corrupt_exception);
    expect_error_reported("bitmap_loader::deserialize", "bad_image.sft");

    // Cleared because the helper counts the entries of the whole report.
    report = stored_report();
    files.add("ui/sft/bits.sft", sft_writer().set_bitmap(bm_writer(4).build()).build());
    EXPECT_THROW(manager->load<sfont>("bits.sft", std::cref(map)), tolm::io::file_corrupt_exception);
    expect_error_reported("bitmap_loader::deserialize", "bits.sft");
}

// The cuts fall inside the header, 2 bytes into the 4-byte range, 12 bytes into the 16 bytes of
// entries, right before the image, and one byte before the end. The last two files are complete in
// form but announce far more ranges or entries than follow. All of them end in a read exception
// with one critical error, unlike corrupt content, which leaves two entries.
TEST_F(sfont_loader_test, files_that_end_early_or_claim_more_than_they_hold_fail_to_read) {
    std::string const whole = sft_writer().add_range('a', 'b').set_bitmap(image(8, 2)).build();
    struct short_case {
        char const* name;
        std::string data;
    };
    std::vector<short_case> const cases = {
        {"header.sft", whole.substr(0, 30)},
        {"range.sft", whole.substr(0, sft_writer::header_size + 2)},
        {"entries.sft", whole.substr(0, sft_writer::header_size + 4 + 12)},
        {"no_image.sft", whole.substr(0, sft_writer::header_size + 4 + 16)},
        {"image.sft", whole.substr(0, whole.size() - 1)},
        {"many_ranges.sft", sft_writer().set_range_count(0xFFFFFFFF).add_range('a', 'a').build()},
        {"long_range.sft", sft_writer().add_range(0, 65535, {{1, 1}}).build()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        report = stored_report();
        files.add(std::string("ui/sft/") + c.name, c.data);
        EXPECT_THROW(manager->load<sfont>(c.name, std::cref(map)), tolm::io::file_read_exception);
        ASSERT_EQ(report.get_errors().size(), 1u);
        EXPECT_EQ(report.get_errors().front().level, error_level::critical_error);
    }
}

// The texture name is copied out first, because resetting the manager destroys the font and leaves
// f dangling.
TEST_F(sfont_loader_test, the_font_is_a_font_and_deletes_its_texture_with_it) {
    font const& f = load(sft_writer().add_range('a', 'a').set_bitmap(image(8, 2)).build());
    GLuint const name = f.get_texture().get_id();
    EXPECT_TRUE(glIsTexture(name));
    manager.reset();
    EXPECT_FALSE(glIsTexture(name));
}

TEST(sfont_loader, looks_under_ui_sft) {
    EXPECT_EQ(sfont_loader::asset_root_path, (std::vector<boost::filesystem::path>{"ui/sft"}));
}

} // namespace
