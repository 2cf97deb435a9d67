/*
 * Builds colormap files with cmp_writer, loads them through the content manager and checks the
 * palette, the tint and the light palette derived from them. The light palette is a lookup: entry
 * i is the palette colour whose index stands at place i of the file's first light table. The
 * failure tests make a new file system and manager for each case but reuse the fixture's report,
 * which they empty first.
 */
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/colormap_loader.hpp"
#include "writers/cmp_writer.hpp"
#include "writers/little_endian_bytes.hpp"
#include "support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using tolm::content::content_manager;
using tolm::content::assets::color;
using tolm::content::assets::colormap;
using tolm::diagnostics::error_level;
using tolm::diagnostics::error_location;
using tolm::diagnostics::stored_report;
using tolm::writers::cmp_writer;
using tolm::test::memory_file_system;

// Turns the writer's colour into the type the asset uses, so that the two can be compared
// directly.
color default_color(unsigned int index) {
    auto const c = cmp_writer::default_color(index);
    return color(c[0], c[1], c[2]);
}

class colormap_loader_test : public ::testing::Test {
protected:
    // The returned reference belongs to the manager. A test that needs a second colormap adds it
    // under another name.
    colormap const& load(std::string const& bytes) {
        files.add("misc/cmp/test.cmp", bytes);
        return manager.load<colormap>("test.cmp");
    }

    // The loader's own error, ahead of the content manager's critical error.
    void expect_corrupt_reported() {
        ASSERT_EQ(report.get_errors().size(), 2u);
        auto const& error = report.get_errors().front();
        EXPECT_EQ(error.level, error_level::error);
        EXPECT_EQ(error.stage, "ColormapLoader::Deserialize");
        EXPECT_EQ(error.reason, "file corrupt");
        EXPECT_EQ(error.location, error_location("misc/cmp/test.cmp", 0, 0, 0, 0));
        EXPECT_EQ(report.get_errors().back().reason, "file 'test.cmp' was not loaded");
    }

    memory_file_system files;
    stored_report report;
    // Declared last because it is built on the report and the files, and so it is destroyed before
    // them.
    content_manager manager{report, files};
};

TEST_F(colormap_loader_test, reads_palette_and_tint_and_maps_the_first_light_table) {
    cmp_writer writer;
    // Only three places of the light table are changed and the rest stay at their own index. Place
    // 0 therefore gives colour 200, while the untouched place 2 gives colour 2.
    writer.set_tint(0.25f, 0.5f, 0.75f).set_light_index(0, 200).set_light_index(1, 0).set_light_index(255, 3);

    colormap const& map = load(writer.build());

    for (unsigned int i = 0; i < 256; ++i) {
        EXPECT_EQ(map.palette[i], default_color(i)) << i;
    }
    EXPECT_EQ(map.light_palette[0], default_color(200));
    EXPECT_EQ(map.light_palette[1], default_color(0));
    EXPECT_EQ(map.light_palette[2], default_color(2));
    EXPECT_EQ(map.light_palette[255], default_color(3));
    EXPECT_EQ(map.tint, (tolm::math::vector<3, float>(0.25f, 0.5f, 0.75f)));
    EXPECT_EQ(report.get_errors().size(), 0u);
}

TEST_F(colormap_loader_test, a_light_table_of_zeros_repeats_palette_entry_0) {
    // With index 0 at each place, all 256 entries repeat the one colour set here.
    colormap const& map = load(cmp_writer().set_color(0, 9, 8, 7).set_light_table(0).build());
    for (auto const& entry : map.light_palette) {
        EXPECT_EQ(entry, color(9, 8, 7));
    }
}

TEST_F(colormap_loader_test, the_identity_light_table_gives_the_palette) {
    colormap const& map = load(cmp_writer().build());
    EXPECT_EQ(map.light_palette, map.palette);
}

TEST_F(colormap_loader_test, tints_pass_unchanged) {
    // Values below 0 and above 1 show that the tint is not clamped to a colour range.
    float const large = 1000.5f;
    float const negative = -2.0f;
    colormap const& map = load(cmp_writer().set_tint(0.0f, negative, large).build());
    EXPECT_EQ(map.tint[0], 0.0f);
    EXPECT_EQ(map.tint[1], negative);
    EXPECT_EQ(map.tint[2], large);

    files.add("misc/cmp/nan.cmp",
              cmp_writer().set_tint(std::numeric_limits<float>::quiet_NaN(), 1, 1).build());
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(manager.load<colormap>("nan.cmp").tint[0]));
}

TEST_F(colormap_loader_test, unused_fields_and_further_tables_change_nothing) {
    colormap const& plain = load(cmp_writer().build());
    // Appends 63 further tables of 256 bytes, which makes 64 with the first. They must be neither
    // read into the light palette nor refused as excess data.
    files.add("misc/cmp/noisy.cmp",
              cmp_writer().set_unused(0xDEADBEEF, 0xAB).append(std::string(256 * 63, 'x')).build());
    colormap const& noisy = manager.load<colormap>("noisy.cmp");

    EXPECT_EQ(noisy.palette, plain.palette);
    EXPECT_EQ(noisy.light_palette, plain.light_palette);
    EXPECT_EQ(noisy.tint, plain.tint);
}

TEST_F(colormap_loader_test, wrong_magic_or_version_is_corrupt) {
    // One below the accepted version 30, so older files are refused as well.
    std::string version_29 = cmp_writer().set_version(29).build();
    // The version stored big-endian: the bytes 0, 0, 0, 30.
    std::string big_endian = cmp_writer().set_version(0x1E000000).build();
    // The explicit length keeps the zero byte of "CMP\0" as the fourth character. The lower-case
    // magic shows that the comparison respects case.
    for (auto const& bytes :
         {cmp_writer().set_magic("CMPX").build(), cmp_writer().set_magic(std::string("CMP\0", 4)).build(),
          cmp_writer().set_magic("cmp ").build(), version_29, big_endian}) {
        // The first 8 bytes are the magic and the version, the two fields that vary between the
        // cases.
        SCOPED_TRACE(bytes.substr(0, 8));
        // The helper reads the fixture's report, so the new manager writes to that one, and it
        // must be empty for the count of 2 to hold.
        report = stored_report();
        memory_file_system corrupt_files;
        corrupt_files.add("misc/cmp/test.cmp", bytes);
        content_manager corrupt_manager(report, corrupt_files);

        EXPECT_THROW(corrupt_manager.load<colormap>("test.cmp"), tolm::io::file_corrupt_exception);
        expect_corrupt_reported();
    }
}

TEST_F(colormap_loader_test, a_file_of_1088_bytes_loads_and_a_shorter_one_fails_to_read) {
    std::string const whole = cmp_writer().build();
    // Ties the writer's output to its declared size, so that cutting it to 1087 leaves it exactly
    // one byte short.
    ASSERT_EQ(whole.size(), cmp_writer::size);
    load(whole);

    // Ends in the palette, in the skipped bytes and in the version.
    for (std::size_t size : {std::size_t{1087}, std::size_t{832}, std::size_t{30}, std::size_t{6}}) {
        SCOPED_TRACE(size);
        report = stored_report();
        memory_file_system short_files;
        short_files.add("misc/cmp/short.cmp", whole.substr(0, size));
        content_manager short_manager(report, short_files);

        // A short file raises the read exception, not the corrupt one: even at 6 bytes the magic
        // is complete and it is the version that cannot be read.
        EXPECT_THROW(short_manager.load<colormap>("short.cmp"), tolm::io::file_read_exception);
        // Only the content manager's critical error.
        ASSERT_EQ(report.get_errors().size(), 1u);
        EXPECT_EQ(report.get_errors().front().level, error_level::critical_error);
    }
}

TEST(colormap_loader, looks_under_misc_cmp) {
    // load() stores files below this root and asks for them by bare name, so the other tests
    // depend on it.
    EXPECT_EQ(tolm::content::loaders::colormap_loader::asset_root_path,
              (std::vector<boost::filesystem::path>{"misc/cmp"}));
}

} // namespace
