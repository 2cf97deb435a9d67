/*
 * Builds bm files in memory with bm_writer, loads them through the content manager and reads the
 * finished textures back from OpenGL, so the checks cover the whole way from file bytes to texels.
 * The fixture's colormap gives a different colour for each index, which makes a wrong pixel
 * visible as a wrong colour. Failed loads are told apart by exception and report: corrupt content
 * leaves the loader's error and the manager's, while a short read leaves the manager's alone.
 */
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/bitmap_loader.hpp"
#include "writers/bm_writer.hpp"
#include "support/gl_context.hpp"
#include "support/memory_file_system.hpp"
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
using tolm::content::loaders::bitmap_loader;
using tolm::diagnostics::error_level;
using tolm::diagnostics::error_location;
using tolm::diagnostics::stored_report;
using tolm::math::box;
using tolm::writers::bm_writer;
using tolm::test::level_parameter;
using tolm::test::memory_file_system;
using tolm::test::read_texels;
using tolm::test::texel;
using tolm::test::texture_parameter;
using bytes = std::vector<unsigned char>;

// The colormap's palette: entry i is (i, 100, 255 - i).
color map_color(unsigned int i) {
    // Red and blue differ at each index, as i = 255 - i has no whole solution, so swapped channels
    // cannot go unnoticed.
    return color(i, 100, 255 - i);
}

// Palette colours have three channels and texels four, so the alpha is supplied by the caller.
bytes rgba(color c, unsigned char alpha) {
    return bytes{c[0], c[1], c[2], alpha};
}

// The counterpart for files built with set_own_palette(), whose colours come from the writer.
bytes own_rgba(unsigned int i, unsigned char alpha) {
    auto const c = bm_writer::own_color(i);
    return bytes{c[0], c[1], c[2], alpha};
}

// Pixel values numbered 0, 1, 2, ... modulo 256, row after row.
std::vector<std::uint32_t> numbered(std::size_t count) {
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder keeps each value within the range of an 8-bit pixel.
        pixels[i] = static_cast<std::uint32_t>(i % 256);
    }
    return pixels;
}

class bitmap_loader_test : public tolm::test::gl_context_test {
protected:
    // The base set-up runs first, and the palette is filled before any test body can load a bitmap
    // with it.
    void SetUp() override {
        gl_context_test::SetUp();
        for (unsigned int i = 0; i < 256; ++i) {
            palette_map.palette[i] = map_color(i);
        }
    }

    // The palette goes along as an extra argument for the loader. std::cref passes it as a
    // reference, so the 256 entries are not copied into the call. Tests that hold two bitmaps at
    // once give them different names.
    bitmap const& load(std::string const& data, std::string const& name = "test.bm") {
        files.add("ui/bm/" + name, data);
        return manager->load<bitmap>(name, std::cref(palette_map));
    }

    // Expects two errors but inspects just the first, the loader's. A failed ASSERT leaves this
    // helper only, not the calling test.
    void expect_corrupt_reported(std::string const& name = "test.bm") {
        ASSERT_EQ(report.get_errors().size(), 2u);
        auto const& error = report.get_errors().front();
        EXPECT_EQ(error.level, error_level::error);
        EXPECT_EQ(error.stage, "bitmap_loader::deserialize");
        EXPECT_EQ(error.reason, "file corrupt");
        EXPECT_EQ(error.location, error_location("ui/bm/" + name, 0, 0, 0, 0));
    }

    // A read failure adds no error of the loader's own, so the single entry must be the critical
    // one.
    void expect_only_critical_error() {
        ASSERT_EQ(report.get_errors().size(), 1u);
        EXPECT_EQ(report.get_errors().front().level, error_level::critical_error);
    }

    colormap palette_map;
    memory_file_system files;
    stored_report report;
    // Declared after the report and the files it is built on, so it is destroyed before them.
    // Being a pointer, it can also be reset in the middle of a test to release its bitmaps.
    std::unique_ptr<content_manager> manager = std::make_unique<content_manager>(report, files);
};

TEST_F(bitmap_loader_test, a_59_by_60_cel_sits_in_the_top_left_of_a_64_by_64_texture) {
    bitmap const& image = load(bm_writer(8).add_cel(59, 60, numbered(59 * 60)).build());

    ASSERT_EQ(image.cels.size(), 1u);
    auto const& cel = image.cels.front();
    // Texture sides are rounded up to a power of two, so 59 and 60 both become 64, while image_box
    // keeps the true size of the picture.
    EXPECT_EQ(cel.texture.get_size(), (box<2, int>({0, 0}, {64, 64})));
    EXPECT_EQ(cel.image_box, (box<2, int>({0, 0}, {59, 60})));

    // Asks OpenGL for the size too, because get_size() reports only what the object believes.
    GLuint const name = cel.texture.get_id();
    EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_WIDTH), 64);
    EXPECT_EQ(level_parameter(name, 0, GL_TEXTURE_HEIGHT), 64);
    bytes const texels = read_texels(name);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Index 0 is the transparent value the writer leaves in the header.
            unsigned int const index = (y * 59 + x) % 256;
            // The file packs its rows at the cel's width of 59, not the texture's 64. Pixel (20,
            // 4) is number 4 * 59 + 20 = 256, which wraps to index 0 and is therefore clear but
            // still coloured. Padding outside the picture is zero in all four channels.
            bytes const expected =
                (x < 59 && y < 60) ? rgba(map_color(index), index == 0 ? 0 : 255) : bytes{0, 0, 0, 0};
            // Stops at the first wrong texel instead of listing up to 4096 of them.
            ASSERT_EQ(texel(texels, 64, x, y), expected) << x << "," << y;
        }
    }
    // OpenGL keeps an error recorded until it is asked for, so this one check covers the earlier
    // calls.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(bitmap_loader_test, a_4_by_2_cel_fills_its_texture_row_for_row) {
    // Both sides are powers of two already, so there is no padding. The four corners hold 1, 4, 5
    // and 8, which would trade places if the image were flipped either way.
    bitmap const& image = load(bm_writer(8).add_cel(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}).build());

    auto const& cel = image.cels.at(0);
    EXPECT_EQ(cel.texture.get_size(), (box<2, int>({0, 0}, {4, 2})));
    bytes const texels = read_texels(cel.texture.get_id());
    ASSERT_EQ(texels.size(), 4u * 2u * 4u);
    EXPECT_EQ(texel(texels, 4, 0, 0), rgba(map_color(1), 255));
    EXPECT_EQ(texel(texels, 4, 3, 0), rgba(map_color(4), 255));
    EXPECT_EQ(texel(texels, 4, 0, 1), rgba(map_color(5), 255));
    EXPECT_EQ(texel(texels, 4, 3, 1), rgba(map_color(8), 255));
}

TEST_F(bitmap_loader_test, textures_are_linear_repeating_and_without_mipmaps) {
    bitmap const& image = load(bm_writer(8).add_cel(4, 4, numbered(16)).build());
    GLuint const name = image.cels.at(0).texture.get_id();

    // OpenGL's default minifying filter needs mipmaps, and a texture without them would count as
    // incomplete, so the filter has to be set explicitly.
    EXPECT_EQ(texture_parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texture_parameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texture_parameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texture_parameter(name, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(texture_parameter(name, GL_GENERATE_MIPMAP), GL_FALSE);
    // A width of 0 means that level 1 was never created.
    EXPECT_EQ(level_parameter(name, 1, GL_TEXTURE_WIDTH), 0);
}

TEST_F(bitmap_loader_test, cels_keep_file_order_and_their_own_sizes) {
    // The sides cover the edges of the rounding: 2 and 1 stay, 3 becomes 4, 5 becomes 8.
    bitmap const& image =
        load(bm_writer(8).add_cel(2, 2, {1, 1, 1, 1}).add_cel(3, 1, {2, 2, 2}).add_cel(0, 5, {}).build());

    ASSERT_EQ(image.cels.size(), 3u);
    EXPECT_EQ(image.cels[0].image_box, (box<2, int>({0, 0}, {2, 2})));
    EXPECT_EQ(image.cels[1].image_box, (box<2, int>({0, 0}, {3, 1})));
    EXPECT_EQ(image.cels[1].texture.get_size(), (box<2, int>({0, 0}, {4, 1})));
    // A side of 0 stays 0.
    EXPECT_EQ(image.cels[2].image_box, (box<2, int>({0, 0}, {0, 5})));
    EXPECT_EQ(image.cels[2].texture.get_size(), (box<2, int>({0, 0}, {0, 8})));
    // Column 2 is the last one of the picture; column 3 is padding.
    EXPECT_EQ(texel(read_texels(image.cels[1].texture.get_id()), 4, 2, 0), rgba(map_color(2), 255));
    EXPECT_NE(image.cels[0].texture.get_id(), image.cels[1].texture.get_id());
    // Without a palette of its own the bitmap's palette stays zero.
    EXPECT_EQ(image.palette[77], color(0, 0, 0));
}

TEST_F(bitmap_loader_test, the_transparent_index_is_clear_and_keeps_its_colour) {
    // A clear pixel keeps its palette colour and loses only its alpha. Linear filtering mixes the
    // colours of neighbouring texels, so a blackened one could darken the edge beside it.
    bitmap const& image = load(bm_writer(8).set_transparent(3).add_cel(2, 1, {3, 4}).build());
    bytes const texels = read_texels(image.cels.at(0).texture.get_id());
    EXPECT_EQ(texel(texels, 2, 0, 0), rgba(map_color(3), 0));
    EXPECT_EQ(texel(texels, 2, 1, 0), rgba(map_color(4), 255));
}

TEST_F(bitmap_loader_test, a_transparent_value_beyond_the_pixel_range_leaves_every_pixel_opaque) {
    // Cut to 8 bits, 256 would become 0 and clear the first pixel. The comparison therefore has to
    // use the full header value. Bytes 3 and 7 are the alphas of the two texels.
    bitmap const& eight = load(bm_writer(8).set_transparent(256).add_cel(2, 1, {0, 255}).build(), "eight.bm");
    bytes const texels = read_texels(eight.cels.at(0).texture.get_id());
    EXPECT_EQ(texels[3], 255);
    EXPECT_EQ(texels[7], 255);

    // The same for 16 bits: 0x10000 cut to a word would be 0 and match the pixel.
    bitmap const& sixteen =
        load(bm_writer(16).set_transparent(0x10000).add_cel(1, 1, {0}).build(), "sixteen.bm");
    EXPECT_EQ(read_texels(sixteen.cels.at(0).texture.get_id())[3], 255);
}

TEST_F(bitmap_loader_test, sixteen_bit_cels_convert_rgb565_and_clear_the_transparent_word) {
    // Full channels must reach 255: 31 in five bits and 63 in six, where a plain shift would give
    // 248 and 252. 0xF800 is pure red and also the transparent word, so it keeps its red with
    // alpha 0. The fourth texel is padding, as width 3 becomes 4.
    bitmap const& image =
        load(bm_writer(16).set_transparent(0xF800).add_cel(3, 1, {0xFFFF, 0x07E0, 0xF800}).build());

    bytes const texels = read_texels(image.cels.at(0).texture.get_id());
    EXPECT_EQ(texel(texels, 4, 0, 0), (bytes{255, 255, 255, 255}));
    EXPECT_EQ(texel(texels, 4, 1, 0), (bytes{0, 255, 0, 255}));
    EXPECT_EQ(texel(texels, 4, 2, 0), (bytes{255, 0, 0, 0}));
    EXPECT_EQ(texel(texels, 4, 3, 0), (bytes{0, 0, 0, 0}));
}

TEST_F(bitmap_loader_test, a_file_with_its_own_palette_is_coloured_from_it) {
    // The colormap is still passed in by load(), but the palette in the file takes precedence.
    bitmap const& image = load(bm_writer(8).add_cel(2, 1, {1, 200}).set_own_palette().build());

    bytes const texels = read_texels(image.cels.at(0).texture.get_id());
    EXPECT_EQ(texel(texels, 2, 0, 0), own_rgba(1, 255));
    EXPECT_EQ(texel(texels, 2, 1, 0), own_rgba(200, 255));
    auto const stored = bm_writer::own_color(200);
    EXPECT_EQ(image.palette[200], color(stored[0], stored[1], stored[2]));
}

TEST_F(bitmap_loader_test, a_sixteen_bit_file_stores_its_palette_and_keeps_its_colours) {
    // 16-bit pixels carry their own colour, so the palette is stored for others to use and leaves
    // the green pixel alone.
    bitmap const& image = load(bm_writer(16).add_cel(1, 1, {0x07E0}).set_own_palette().build());
    EXPECT_EQ(texel(read_texels(image.cels.at(0).texture.get_id()), 1, 0, 0), (bytes{0, 255, 0, 255}));
    auto const stored = bm_writer::own_color(5);
    EXPECT_EQ(image.palette[5], color(stored[0], stored[1], stored[2]));
}

TEST_F(bitmap_loader_test, without_cels_the_palette_follows_the_header) {
    std::string const data = bm_writer(8).set_own_palette().build();
    // 768 is 256 entries of three bytes. The check makes sure the writer put nothing between
    // header and palette.
    ASSERT_EQ(data.size(), bm_writer::header_size + 768);
    bitmap const& image = load(data);
    EXPECT_TRUE(image.cels.empty());
    auto const stored = bm_writer::own_color(9);
    EXPECT_EQ(image.palette[9], color(stored[0], stored[1], stored[2]));
}

TEST_F(bitmap_loader_test, a_loader_built_from_a_bitmap_colours_from_its_palette) {
    // This file has a palette and no cels, so it serves purely as a source of colours.
    bitmap const& source = load(bm_writer(8).set_own_palette().build(), "source.bm");
    files.add("ui/bm/user.bm", bm_writer(8).add_cel(1, 1, {42}).build());

    // Passing a bitmap instead of a colormap selects the loader's other constructor. user.bm has
    // no palette of its own, so index 42 must be looked up in the source.
    bitmap const& user = manager->load<bitmap>("user.bm", std::cref(source));

    EXPECT_EQ(texel(read_texels(user.cels.at(0).texture.get_id()), 1, 0, 0), own_rgba(42, 255));
}

TEST_F(bitmap_loader_test, palette_colours_come_from_the_colormap_or_the_bitmap) {
    // Asks the loader directly, without file or manager, once for each kind of palette source.
    bitmap own;
    own.palette[7] = color(1, 2, 3);
    EXPECT_EQ(bitmap_loader(palette_map).get_palette_color(7), map_color(7));
    EXPECT_EQ(bitmap_loader(own).get_palette_color(7), color(1, 2, 3));
}

TEST_F(bitmap_loader_test, destroying_the_bitmap_deletes_its_textures) {
    bitmap const& image = load(bm_writer(8).add_cel(1, 1, {0}).add_cel(1, 1, {1}).build());
    // The names are copied out now because image dangles once the manager is gone.
    std::vector<GLuint> const names = {image.cels[0].texture.get_id(), image.cels[1].texture.get_id()};
    EXPECT_TRUE(glIsTexture(names[0]));

    manager.reset();

    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
}

TEST_F(bitmap_loader_test, wrong_magic_or_bits_per_pixel_is_corrupt) {
    struct corrupt_case {
        char const* name;
        std::string data;
    };
    // The explicit length of 4 keeps the zero bytes, where a plain C string would end at the
    // first. The depth is checked even without cels, as bits0.bm shows. In side.bm, 2^30 + 1 would
    // round up to 2^31, one more than a signed 32-bit int holds; its height of 0 means no pixels
    // are due, so the failure cannot be a short read.
    std::vector<corrupt_case> const cases = {
        {"magic.bm", bm_writer(8).set_magic(std::string("BM\0\0", 4)).add_cel(1, 1, {0}).build()},
        {"magic2.bm", bm_writer(8).set_magic("bm  ").add_cel(1, 1, {0}).build()},
        {"bits24.bm", bm_writer(24).add_cel(1, 1, {0}).build()},
        {"bits0.bm", bm_writer(0).build()},
        {"bits32.bm", bm_writer(32).add_cel(1, 1, {0}).build()},
        // A side whose texture side would not fit a signed int.
        {"side.bm", bm_writer(8).add_raw_cel((1u << 30) + 1, 0, "").build()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning in place empties the very object the manager was given, so the counts start
        // from zero for each case.
        report = stored_report();
        files.add(std::string("ui/bm/") + c.name, c.data);
        EXPECT_THROW(manager->load<bitmap>(c.name, std::cref(palette_map)), tolm::io::file_corrupt_exception);
        expect_corrupt_reported(c.name);
    }
}

TEST_F(bitmap_loader_test, files_that_end_early_or_claim_more_than_they_hold_fail_to_read) {
    std::string const whole = bm_writer(16).add_cel(2, 2, {1, 2, 3, 4}).set_own_palette().build();
    struct short_case {
        char const* name;
        std::string data;
    };
    // The cuts fall inside the header, inside the 8-byte cel header, one byte before the end of
    // the 8 pixel bytes and one byte before the end of the palette. In huge.bm, 65536 * 65536 is
    // 2^32, which would wrap to 0 in 32 bits and seem to need no data. one_short.bm holds 3 of the
    // 2 * 1 * 2 = 4 bytes.
    std::vector<short_case> const cases = {
        {"header.bm", whole.substr(0, 100)},
        {"cel_header.bm", whole.substr(0, bm_writer::header_size + 6)},
        {"pixels.bm", whole.substr(0, bm_writer::header_size + 8 + 7)},
        {"palette.bm", whole.substr(0, whole.size() - 1)},
        {"count.bm", bm_writer(8).set_cel_count(0xFFFFFFFF).add_cel(1, 1, {0}).build()},
        {"huge.bm", bm_writer(8).add_raw_cel(65536, 65536, "abcd").build()},
        // Width x height x 2 overflows 64 bits only if computed carelessly.
        {"wrap.bm", bm_writer(16).add_raw_cel(1u << 30, 1u << 30, "abcd").build()},
        {"one_short.bm", bm_writer(16).add_raw_cel(2, 1, "abc").build()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        report = stored_report();
        files.add(std::string("ui/bm/") + c.name, c.data);
        EXPECT_THROW(manager->load<bitmap>(c.name, std::cref(palette_map)), tolm::io::file_read_exception);
        expect_only_critical_error();
    }
}

TEST_F(bitmap_loader_test, an_embedded_bitmap_is_read_from_the_current_position) {
    std::string const data = "prefix" + bm_writer(8).add_cel(1, 1, {5}).build();
    files.add("ui/bm/embedded.bm", data);
    auto file = files.open("ui/bm/embedded.bm");
    // Skips the six characters of "prefix"; a loader that went back to the start of the file would
    // meet them instead of the magic.
    file->seek(6);

    auto result = bitmap_loader(palette_map).deserialize("embedded.bm", *file, *manager, report);

    // deserialize returns a pointer to a base type, and the cast gives null if the asset is of
    // another kind.
    auto const* image = dynamic_cast<bitmap const*>(result.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(texel(read_texels(image->cels.at(0).texture.get_id()), 1, 0, 0), rgba(map_color(5), 255));
    // The loader must consume exactly its own bytes, so that whatever embeds a bitmap can read on
    // from there.
    EXPECT_TRUE(file->at_end());
}

TEST(bitmap_loader, looks_under_ui_bm) {
    // load() relies on this root: it stores files below ui/bm and asks for the bare name. No
    // texture is involved, so the test does without the fixture.
    EXPECT_EQ(bitmap_loader::asset_root_path, (std::vector<boost::filesystem::path>{"ui/bm"}));
}

} // namespace
