/*
 * Builds material files in memory with mat_writer, loads them through a content manager and reads
 * the resulting GL textures back to compare texels. The fixture's colormap gives each index its
 * own diffuse and light colour, so a texel shows which index it came from. Loaded materials belong
 * to the manager, and the references the tests hold end with it. Refused files are checked by
 * exception type, and in several tests by the stored diagnostics too. The file-end tests call the
 * loader directly on real files, since those can behave differently at their end from files in
 * memory.
 */
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "base/io/native_file.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/vfs/gob/gob_container.hpp"
#include "support/gl_context.hpp"
#include "writers/gob_writer.hpp"
#include "writers/mat_writer.hpp"
#include "support/memory_file_system.hpp"
#include "support/texture_readback.hpp"

#include <gmock/gmock.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tolm::content::content_manager;
using tolm::content::assets::color;
using tolm::content::assets::colormap;
using tolm::content::assets::material;
using tolm::content::loaders::LoadMaterialFromMemory;
using tolm::content::loaders::material_loader;
using tolm::diagnostics::error_level;
using tolm::diagnostics::error_location;
using tolm::diagnostics::stored_report;
using tolm::math::box;
using tolm::test::level_parameter;
using tolm::writers::mat_writer;
using tolm::test::memory_file_system;
using tolm::test::read_texels;
using tolm::test::texel;
using tolm::test::texture_parameter;
using bytes = std::vector<unsigned char>;

// Red rises and blue falls with the index, so no two indices share a colour: 5 gives (5, 100,
// 250).
color palette_color(unsigned int i) {
    return color(i, 100, 255 - i);
}

// Index 5 gives (250, 5, 7) here. For the same index red never equals that of palette_color, since
// i = 255 - i has no whole solution, so swapped diffuse and light textures show up.
color light_color(unsigned int i) {
    return color(255 - i, i, 7);
}

// Four bytes in the order in which read_texels returns a texel.
bytes rgba(color c, unsigned char alpha) {
    return bytes{c[0], c[1], c[2], alpha};
}

// Every texel of the level equals the one given.
void expect_filled(GLuint name, bytes const& expected) {
    // The assertions below return from this helper only; the calling test goes on after a
    // mismatch.
    bytes const texels = read_texels(name);
    // An empty readback would skip the loop and pass without comparing anything.
    ASSERT_FALSE(texels.empty());
    // Each step covers one texel of four bytes, so i / 4 in the message is the number of the
    // texel, counted row by row.
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        ASSERT_EQ(bytes(texels.begin() + i, texels.begin() + i + 4), expected) << i / 4;
    }
}

// Indices that count up from 0 and wrap after 255. In a 64 x 64 texture the last one, number 4095,
// is 255 again.
std::vector<unsigned char> numbered(std::size_t count) {
    std::vector<unsigned char> indices(count);
    for (std::size_t i = 0; i < count; ++i) {
        indices[i] = static_cast<unsigned char>(i % 256);
    }
    return indices;
}

// Needs a GL context because a loaded cel is uploaded as two textures. The manager is declared
// last and therefore destroyed first, before the file system and the report it was built on.
class material_loader_test : public tolm::test::gl_context_test {
protected:
    // The base set-up has to be called by hand, as this override replaces it.
    void SetUp() override {
        gl_context_test::SetUp();
        for (unsigned int i = 0; i < 256; ++i) {
            map.palette[i] = palette_color(i);
            map.light_palette[i] = light_color(i);
        }
    }

    // The file is stored under mat/ but requested by its bare name, because the loader supplies
    // the folder. The manager keeps one asset per name, so a test that loads several materials
    // must name them apart, or it gets the first one back.
    material const& load(std::string const& data, std::string const& name = "test.mat") {
        files.add("mat/" + name, data);
        // The cref hands the colormap through the manager's generic arguments as a reference.
        return manager->load<material>(name, std::cref(map));
    }

    // The loader's own error, then the content manager's critical error.
    void expect_error_reported(std::string const& name, std::string const& reason) {
        // Exactly two entries are required, so that front and back below are different
        // diagnostics.
        ASSERT_EQ(report.get_errors().size(), 2u);
        auto const& error = report.get_errors().front();
        EXPECT_EQ(error.level, error_level::error);
        EXPECT_EQ(error.stage, "material_loader::deserialize");
        EXPECT_EQ(error.reason, reason);
        // A binary file has no lines, so the location names the full path and leaves the four
        // positions zero.
        EXPECT_EQ(error.location, error_location("mat/" + name, 0, 0, 0, 0));
        EXPECT_EQ(report.get_errors().back().level, error_level::critical_error);
    }

    // Filled in SetUp, so it holds the test colours before the body of a test loads anything.
    colormap map;
    memory_file_system files;
    stored_report report;
    // Held by pointer so that a test can destroy the manager, and the assets with it, before the
    // fixture ends.
    std::unique_ptr<content_manager> manager = std::make_unique<content_manager>(report, files);
};

TEST_F(material_loader_test, colour_records_give_16_by_16_cels_of_their_palette_and_light_colours) {
    material const& mat = load(mat_writer().add_color(1).add_color(0x105).add_color(200).build());

    // A colour record brings no sides of its own; the loader makes a 16 x 16 cel of one colour.
    EXPECT_EQ(mat.size, (box<2, int>({0, 0}, {16, 16})));
    ASSERT_EQ(mat.cels.size(), 3u);
    // 0x105 is 261, and only its low eight bits choose the palette entry: 261 - 256 = 5.
    unsigned int const indices[] = {1, 5, 200};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto const& cel = mat.cels[i];
        EXPECT_EQ(cel.diffuse.get_size(), (box<2, int>({0, 0}, {16, 16})));
        EXPECT_EQ(cel.light.get_size(), (box<2, int>({0, 0}, {16, 16})));
        // Asks the GL as well, since get_size alone would not show what was really uploaded.
        EXPECT_EQ(level_parameter(cel.diffuse.get_id(), 0, GL_TEXTURE_WIDTH), 16);
        expect_filled(cel.diffuse.get_id(), rgba(palette_color(indices[i]), 255));
        expect_filled(cel.light.get_id(), rgba(light_color(indices[i]), 255));
    }
    EXPECT_EQ(report.get_errors().size(), 0u);
}

TEST_F(material_loader_test, texture_cels_keep_their_sides_and_size_is_the_last_texture) {
    // Sides of 3 and 5 are not powers of two, so the checks below also catch rounding up or
    // scaling.
    material const& mat =
        load(mat_writer().add_texture(64, 64, numbered(64 * 64)).add_texture(3, 5, numbered(15)).build());

    EXPECT_EQ(mat.size, (box<2, int>({0, 0}, {3, 5})));
    ASSERT_EQ(mat.cels.size(), 2u);
    EXPECT_EQ(mat.cels[0].diffuse.get_size(), (box<2, int>({0, 0}, {64, 64})));
    EXPECT_EQ(mat.cels[1].light.get_size(), (box<2, int>({0, 0}, {3, 5})));

    GLuint const small = mat.cels[1].diffuse.get_id();
    EXPECT_EQ(level_parameter(small, 0, GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(level_parameter(small, 0, GL_TEXTURE_HEIGHT), 5);
    bytes const diffuse = read_texels(small);
    bytes const light = read_texels(mat.cels[1].light.get_id());
    // Texels follow the file row by row from y = 0: the one at (2, 4) is index 4 * 3 + 2 = 14.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) {
            unsigned int const index = static_cast<unsigned int>(y * 3 + x);
            EXPECT_EQ(texel(diffuse, 3, x, y), rgba(palette_color(index), 255));
            EXPECT_EQ(texel(light, 3, x, y), rgba(light_color(index), 255));
        }
    }
    // The far corner shows that the large texture was read to its end.
    EXPECT_EQ(texel(read_texels(mat.cels[0].diffuse.get_id()), 64, 63, 63),
              rgba(palette_color(4095 % 256), 255));
}

TEST_F(material_loader_test, a_64_then_32_by_16_material_has_the_size_of_the_last) {
    material const& mat = load(
        mat_writer().add_texture(64, 64, numbered(64 * 64)).add_texture(32, 16, numbered(32 * 16)).build());
    // The first texture is larger in both directions, so neither the first nor the largest decides
    // the size.
    EXPECT_EQ(mat.size, (box<2, int>({0, 0}, {32, 16})));
    EXPECT_EQ(mat.cels[0].diffuse.get_size(), (box<2, int>({0, 0}, {64, 64})));
}

TEST_F(material_loader_test, uploads_generate_mipmaps_with_trilinear_repeating_filtering) {
    // One index throughout, so averaging into smaller levels cannot change the colour and level 1
    // can be compared exactly.
    material const& mat = load(mat_writer().add_texture(4, 2, std::vector<unsigned char>(8, 9)).build());
    for (GLuint name : {mat.cels[0].diffuse.get_id(), mat.cels[0].light.get_id()}) {
        // With this parameter set, the GL rebuilds the smaller levels whenever level 0 is
        // uploaded; the file itself holds just one level here.
        EXPECT_EQ(texture_parameter(name, GL_GENERATE_MIPMAP), GL_TRUE);
        EXPECT_EQ(texture_parameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(texture_parameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(texture_parameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(texture_parameter(name, GL_TEXTURE_WRAP_T), GL_REPEAT);
        // The chain comes from the GL: 4 x 2, 2 x 1, 1 x 1.
        EXPECT_EQ(level_parameter(name, 1, GL_TEXTURE_WIDTH), 2);
        EXPECT_EQ(level_parameter(name, 1, GL_TEXTURE_HEIGHT), 1);
        EXPECT_EQ(level_parameter(name, 2, GL_TEXTURE_WIDTH), 1);
    }
    // Level 1 is 2 x 1, so its last texel is (1, 0), with the colour (9, 100, 246).
    bytes const level_1 = read_texels(mat.cels[0].diffuse.get_id(), 1);
    EXPECT_EQ(texel(level_1, 2, 1, 0), rgba(palette_color(9), 255));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(material_loader_test, anisotropy_is_the_largest_the_gl_offers_where_the_extension_exists) {
    bytes const pixels(2 * 2 * 4, 1);
    // Called without a material around it, the function returns a bare texture name, which the
    // test has to delete itself.
    GLuint const name = LoadMaterialFromMemory(2, 2, pixels.data());
    // Setting the anisotropy on a GL that lacks the extension would leave an invalid enum error
    // behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (GLEW_EXT_texture_filter_anisotropic) {
        // The limit differs between drivers, so it is queried instead of written down.
        GLfloat max_anisotropy = 0;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy);
        EXPECT_EQ(tolm::test::texture_parameter_float(name, GL_TEXTURE_MAX_ANISOTROPY_EXT), max_anisotropy);
    }
    glDeleteTextures(1, &name);
}

TEST_F(material_loader_test, without_the_extension_the_anisotropy_is_left_alone) {
    // Without the extension the parameter could not be read back below, so there would be nothing
    // to compare.
    if (!GLEW_EXT_texture_filter_anisotropic) {
        GTEST_SKIP() << "the GL lacks the anisotropic filtering extension";
    }
    // What GLEW found is hidden from the upload, while the GL still answers
    // the parameter, which keeps its initial 1.
    __GLEW_EXT_texture_filter_anisotropic = GL_FALSE;
    bytes const pixels(2 * 2 * 4, 1);
    GLuint const name = LoadMaterialFromMemory(2, 2, pixels.data());
    // The flag is global to the process and other tests read it, so it is set back right after the
    // upload, ahead of the checks.
    __GLEW_EXT_texture_filter_anisotropic = GL_TRUE;

    EXPECT_EQ(tolm::test::texture_parameter_float(name, GL_TEXTURE_MAX_ANISOTROPY_EXT), 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &name);
}

TEST_F(material_loader_test, without_the_transparency_flag_a_texture_is_opaque) {
    // After the indices come the level count, the transparency flag and the texture's own
    // transparent index. Both texels match a transparent index, 0 the file's second one and 7 the
    // texture's own, yet with flag 0 neither counts.
    material const& mat =
        load(mat_writer().set_second_transparent(0).add_texture(2, 1, {0, 7}, 1, 0, 7).build());
    bytes const texels = read_texels(mat.cels[0].diffuse.get_id());
    // Bytes 3 and 7 are the alphas of the first and second texel.
    EXPECT_EQ(texels[3], 255);
    EXPECT_EQ(texels[7], 255);
}

TEST_F(material_loader_test, with_the_flag_both_transparent_indices_clear_the_diffuse_alpha_only) {
    // The three texels cover each outcome: 0 matches the second transparent index, 7 the texture's
    // own and 8 neither.
    material const& mat =
        load(mat_writer().set_second_transparent(0).add_texture(3, 1, {0, 7, 8}, 1, 1, 7).build());

    bytes const diffuse = read_texels(mat.cels[0].diffuse.get_id());
    // Only the alpha is cleared; the colour of the index stays in the texel.
    EXPECT_EQ(texel(diffuse, 3, 0, 0), rgba(palette_color(0), 0));
    EXPECT_EQ(texel(diffuse, 3, 1, 0), rgba(palette_color(7), 0));
    EXPECT_EQ(texel(diffuse, 3, 2, 0), rgba(palette_color(8), 255));
    bytes const light = read_texels(mat.cels[0].light.get_id());
    // The light texture keeps alpha 255 even where the diffuse one is transparent.
    EXPECT_EQ(texel(light, 3, 0, 0), rgba(light_color(0), 255));
    EXPECT_EQ(texel(light, 3, 1, 0), rgba(light_color(7), 255));
}

TEST_F(material_loader_test, transparent_indices_beyond_255_never_match) {
    // Cut to eight bits, 0x100 and 0x101 would become 0 and 1 and match both texels. They are
    // compared whole, unlike colour records, where 0x105 counts as 5.
    material const& mat =
        load(mat_writer().set_second_transparent(0x100).add_texture(2, 1, {0, 1}, 1, 1, 0x101).build());
    bytes const diffuse = read_texels(mat.cels[0].diffuse.get_id());
    EXPECT_EQ(diffuse[3], 255);
    EXPECT_EQ(diffuse[7], 255);
}

TEST_F(material_loader_test, smaller_levels_of_the_file_are_skipped) {
    // 8 x 8 with four levels (8x8, 4x4, 2x2, 1x1), then a 2 x 1 texture.
    material const& mat =
        load(mat_writer().add_texture(8, 8, numbered(64), 4).add_texture(2, 1, {50, 51}, 3).build());

    ASSERT_EQ(mat.cels.size(), 2u);
    // The first texture is followed by 16 + 4 + 1 = 21 bytes of smaller levels. A skip of any
    // other length would take the second texture's header and pixels from the wrong place.
    bytes const second = read_texels(mat.cels[1].diffuse.get_id());
    EXPECT_EQ(texel(second, 2, 0, 0), rgba(palette_color(50), 255));
    EXPECT_EQ(texel(second, 2, 1, 0), rgba(palette_color(51), 255));
}

TEST_F(material_loader_test, huge_mipmap_counts_end_once_a_side_reaches_zero) {
    // Levels 4x2, 2x1 hold data; every further level is empty.
    material const& mat = load(mat_writer().add_texture(4, 2, numbered(8), 0x7FFFFFFF).build());
    // Sides halve from 4 x 2 to 2 x 1 to 1 x 0, where skipping can stop. Walking through all
    // 2147483647 levels would show as a test that hardly ends.
    EXPECT_EQ(mat.cels.size(), 1u);
}

TEST_F(material_loader_test, other_types_and_empty_texture_materials_have_no_cels) {
    // The values surround the two types that do give cels, 0 for colours and 2 for textures. The
    // type goes into the name to keep the manager from returning the previous material.
    for (std::int32_t type : {1, 3, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(type);
        material const& mat = load(mat_writer().add_texture(2, 2, numbered(4)).set_type(type).build(),
                                   "t" + std::to_string(type));
        EXPECT_TRUE(mat.cels.empty());
        EXPECT_EQ(mat.size, (box<2, int>({0, 0}, {0, 0})));
    }
    EXPECT_TRUE(load(mat_writer().set_type(2).build(), "empty_texture.mat").cels.empty());
    // A colour material with no records keeps the empty size of a material without cels.
    material const& colours = load(mat_writer().set_type(0).set_record_count(-3).build(), "no_colours.mat");
    // A negative count is merely no records for a colour material, while a texture material is
    // refused for it.
    EXPECT_TRUE(colours.cels.empty());
    EXPECT_EQ(colours.size, (box<2, int>({0, 0}, {0, 0})));
    EXPECT_EQ(report.get_errors().size(), 0u);
}

TEST_F(material_loader_test, only_8_bit_materials_are_supported) {
    struct bits_case {
        std::uint32_t bits;
        char const* reason;
    };
    // The second case has all bits set and must be printed as unsigned, not as -1.
    for (auto const& c : {bits_case{16, "16 bit materials not supported"},
                          bits_case{0xFFFFFFFF, "4294967295 bit materials not supported"}}) {
        SCOPED_TRACE(c.bits);
        // The manager keeps reporting into this same object, so assigning an empty report clears
        // the previous case's entries.
        report = stored_report();
        std::string const name = "bits" + std::to_string(c.bits) + ".mat";
        files.add("mat/" + name, mat_writer().set_bits_per_pixel(c.bits).add_color(1).build());
        EXPECT_THROW(manager->load<material>(name, std::cref(map)), tolm::io::file_corrupt_exception);
        expect_error_reported(name, c.reason);
    }
}

TEST_F(material_loader_test, corrupt_headers_and_refused_shapes_are_reported_as_corrupt) {
    struct corrupt_case {
        char const* name;
        std::string data;
    };
    // 0x32000000 is version 0x32 with its bytes reversed. In the last case -1 * -1 gives 1 pixel,
    // so a check of the product alone would let the negative sides through.
    std::vector<corrupt_case> const cases = {
        {"magic.mat", mat_writer().set_magic("MAT\t").add_color(1).build()},
        {"version.mat", mat_writer().set_version(49).add_color(1).build()},
        {"big_endian.mat", mat_writer().set_version(0x32000000).add_color(1).build()},
        // Refusals of this loader: a negative texture count, a texture side
        // that is zero (a size users would divide by) or negative.
        {"negative_count.mat", mat_writer().add_texture(2, 2, numbered(4)).set_record_count(-1).build()},
        {"zero_width.mat", mat_writer().add_raw_texture(0, 8, 1, "").build()},
        {"zero_height.mat", mat_writer().add_raw_texture(8, 0, 1, "").build()},
        {"negative.mat", mat_writer().add_raw_texture(-1, -1, 1, "ab").build()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        report = stored_report();
        files.add(std::string("mat/") + c.name, c.data);
        EXPECT_THROW(manager->load<material>(c.name, std::cref(map)), tolm::io::file_corrupt_exception);
        expect_error_reported(c.name, "file corrupt");
    }
}

TEST_F(material_loader_test, files_that_end_early_or_claim_more_than_they_hold_fail_to_read) {
    // Three levels of 16, 4 and 1 bytes follow the headers.
    std::string const whole = mat_writer().add_texture(4, 4, numbered(16), 3).build();
    struct short_case {
        char const* name;
        std::string data;
    };
    // The cuts fall inside the header, the 40-byte record, the 24-byte texture header and, with 15
    // of 16 bytes left, the pixels. In the huge case a 32-bit product of the sides would wrap to
    // 1, and the four bytes present would then seem enough.
    std::vector<short_case> const cases = {
        {"header.mat", whole.substr(0, 40)},
        {"record.mat", whole.substr(0, mat_writer::header_size + 20)},
        {"texture_header.mat", whole.substr(0, mat_writer::header_size + 40 + 10)},
        {"pixels.mat", whole.substr(0, mat_writer::header_size + 40 + 24 + 15)},
        {"colour.mat", mat_writer().add_color(1).set_record_count(2).build()},
        {"many_colours.mat", mat_writer().add_color(1).set_record_count(0x7FFFFFFF).build()},
        {"many_textures.mat", mat_writer().add_texture(1, 1, {0}).set_record_count(0x7FFFFFFF).build()},
        {"huge.mat", mat_writer().add_raw_texture(0x7FFFFFFF, 0x7FFFFFFF, 1, "abcd").build()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        report = stored_report();
        files.add(std::string("mat/") + c.name, c.data);
        EXPECT_THROW(manager->load<material>(c.name, std::cref(map)), tolm::io::file_read_exception);
        // The loader adds no error of its own for a failed read, so the manager's critical error
        // stands alone.
        ASSERT_EQ(report.get_errors().size(), 1u);
        EXPECT_EQ(report.get_errors().front().level, error_level::critical_error);
    }
}

TEST_F(material_loader_test, a_mipmap_skip_past_the_end_fails_to_seek) {
    std::string const whole = mat_writer().add_texture(4, 4, numbered(16), 3).build();
    // The missing byte is the 1 x 1 level. The 16 pixels of the full level are intact, so reading
    // succeeds and only the skip fails.
    files.add("mat/cut.mat", whole.substr(0, whole.size() - 1));
    EXPECT_THROW(manager->load<material>("cut.mat", std::cref(map)), tolm::io::file_seek_exception);
}

// The last texture's smaller levels end exactly at the end of the file.
class material_file_end_test : public material_loader_test {
protected:
    void SetUp() override {
        material_loader_test::SetUp();
        // unique_path replaces each percent sign with a random hexadecimal digit, which keeps
        // simultaneous runs apart.
        folder =
            boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tolm-mat-%%%%-%%%%");
        boost::filesystem::create_directories(folder);
    }

    void TearDown() override {
        // With an error code given, a folder that cannot be removed does not throw out of the
        // tear-down.
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    // The stream is a temporary that closes at the end of its statement, so the data is on disk
    // before the caller opens the path. Binary mode keeps newline bytes as they are.
    boost::filesystem::path write(std::string const& name, std::string const& data) {
        auto const path = folder / name;
        std::ofstream(path.string(), std::ios::binary) << data;
        return path;
    }

    boost::filesystem::path folder;
    // After the 32 pixels of the 8 x 4 texture come levels of 8 and 2 bytes, so the last skip
    // covers 10 bytes and lands on the end.
    std::string const data =
        mat_writer().add_texture(2, 2, numbered(4)).add_texture(8, 4, numbered(32), 3).build();
};

TEST_F(material_file_end_test, a_last_skip_to_the_end_loads_from_a_loose_file_and_a_container_entry) {
    auto const loose = write("loose.mat", data);
    tolm::io::native_file loose_file(loose);
    // No manager wraps this call, so the report would hold only what the loader itself adds.
    auto const from_file = material_loader(map).deserialize(loose, loose_file, *manager, report);
    EXPECT_EQ(dynamic_cast<material const&>(*from_file).cels.size(), 2u);

    // The one-byte entry in front makes the material entry 1 and not the first data in the
    // container, so positions must be counted from the entry's own start.
    auto const container_path =
        write("test.gob", tolm::writers::gob_writer().add("mat/a.mat", "x").add("mat/test.mat", data).build());
    tolm::io::native_file container_file(container_path);
    tolm::content::vfs::gob::gob_container const container(container_path, container_file);
    auto entry = container.get_virtual_file(1).open();
    auto const from_entry = material_loader(map).deserialize("mat/test.mat", *entry, *manager, report);
    EXPECT_EQ(dynamic_cast<material const&>(*from_entry).size, (box<2, int>({0, 0}, {8, 4})));
    EXPECT_EQ(report.get_errors().size(), 0u);
}

TEST_F(material_file_end_test, a_skip_past_the_end_fails_even_where_the_file_would_seek_on) {
    // A loose file lets a seek pass its end; the loader refuses all the same.
    auto const loose = write("cut.mat", data.substr(0, data.size() - 1));
    // The last skip needs 10 bytes and finds 9.
    tolm::io::native_file loose_file(loose);
    EXPECT_THROW(material_loader(map).deserialize(loose, loose_file, *manager, report),
                 tolm::io::file_seek_exception);
}

TEST_F(material_loader_test, destroying_the_material_deletes_both_textures_of_every_cel) {
    material const& mat = load(mat_writer().add_color(1).add_color(2).build());
    // The names are copied out first, because the reference to the material dangles once the
    // manager is gone.
    std::vector<GLuint> names;
    for (auto const& cel : mat.cels) {
        names.push_back(cel.diffuse.get_id());
        names.push_back(cel.light.get_id());
    }
    manager.reset();
    for (GLuint name : names) {
        // The GL answers false for a deleted name, which shows that both textures of the cel were
        // released.
        EXPECT_FALSE(glIsTexture(name)) << name;
    }
}

TEST(material_loader, looks_under_mat_then_3do_mat) {
    // The order is part of the check, as the vectors compare element by element.
    EXPECT_EQ(material_loader::asset_root_path, (std::vector<boost::filesystem::path>{"mat", "3do/mat"}));
}

} // namespace
