/*
 * Turns level text into level assets and checks the parsed sections, the links and boxes worked
 * out from them, and the errors that end a load. Shared texts are joined by string concatenation,
 * so the order of the operands is the order of the sections in the file. The base fixture
 * registers colormaps, materials and a sound; two derived fixtures add scripts and a model.
 * Expected messages end in a line and column counted from one over the whole joined text, so a
 * line added to a shared text shifts them. Checks made after parsing carry @0:0 instead.
 */
#include "base/io/exception.hpp"
#include "base/math/rotation.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/content/loaders/model_loader.hpp"
#include "sample_assets.hpp"
#include "script_test.hpp"
#include "writers/cmp_writer.hpp"
#include "writers/wav_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using tolm::cog::vm::type;
using tolm::content::assets::level;
using vec2 = tolm::math::vector<2, float>;
using vec3 = tolm::math::vector<3, float>;

// Two sectors joined by the mirrored adjoins 0 and 1 on surfaces 2 and 3.
std::string const georesource =
    "SECTION: GEORESOURCE\n"
    "World Colormaps 2\n"
    "0: dflt.cmp\n"
    "1: other.cmp\n"
    "World vertices 6\n"
    "0: 0 0 0\n"
    "1: 1 0 0\n"
    "2: 1 1 0\n"
    "3: 0 1 1\n"
    "4: 2 0 -1\n"
    "5: 2 1 2\n"
    "World texture vertices 2\n"
    "0: 0 0\n"
    "1: 16 32\n"
    "World adjoins 2\n"
    "0: 0x7 1 0.5\n"
    "1: 0x3 0 0.25\n"
    "World surfaces 6\n"
    "#num: mat: surf: face: geo: light: tex: adjoin: extra: nverts: corners: light\n"
    "0: 0 0x4 0x1 4 3 1 -1 0.5 3 0,1 5,0 2,0 0.1 0.2 0.3\n"
    "1: 1 0x4 0 4 3 1 -1 0 3 0,0 2,1 3,0 0 0 0\n"
    "2: -1 0 0 0 3 0 0 0 3 1,-1 2,-1 3,-1 0 0 0\n"
    "3: -1 0 0 0 3 0 1 0 3 1,-1 2,-1 3,-1 0 0 0\n"
    "4: 0 0x4 0 4 3 1 -1 0 3 1,0 4,1 5,0 0 0 0\n"
    "5: 0 0x4 0 4 3 1 -1 0 3 2,0 4,1 5,0 0 0 0\n"
    "0: 0 0 1\n"
    "1: 0 1 0\n"
    "2: 1 0 0\n"
    "3: -1 0 0\n"
    "4: 0 -1 0\n"
    "5: 0 0 -1\n";

// Sector 0 fills in the fields and sector 1 leaves many out, which shows the defaults. The box
// values 9 and 8 fit none of the vertices, so a box that comes out as 0 to 1 must have been
// computed. SURFACES gives a first index and a count: 0 3 covers surfaces 0, 1, 2 and 3 3 covers
// 3, 4, 5.
std::string const sectors = "SECTION: SECTORS\n"
                            "World sectors 2\n"
                            "SECTOR 0\n"
                            "FLAGS 0x10\n"
                            "AMBIENT LIGHT 0.5\n"
                            "EXTRA LIGHT 0.25\n"
                            "COLORMAP 1\n"
                            "TINT 0.1 0.2 0.3\n"
                            "BOUNDBOX 9 9 9 9 9 9\n"
                            "COLLIDEBOX 8 8 8 8 8 8\n"
                            "SOUND hum.wav 0.75\n"
                            "CENTER 0.5 0.5 0.5\n"
                            "RADIUS 1.5\n"
                            "VERTICES 4\n"
                            "0: 0\n"
                            "1: 1\n"
                            "2: 2\n"
                            "3: 3\n"
                            "SURFACES 0 3\n"
                            "SECTOR 1\n"
                            "FLAGS 0x2\n"
                            "COLORMAP 0\n"
                            "VERTICES 4\n"
                            "0: 1\n"
                            "1: 2\n"
                            "2: 4\n"
                            "3: 5\n"
                            "SURFACES 3 3\n";

// The surfaces above use material indices 0 and 1, so a level made from them needs both entries.
// This list has to be closed by end, unlike the counted lists of the georesource.
std::string const materials = "SECTION: MATERIALS\n"
                              "World materials 2\n"
                              "0: wall.mat 1 2\n"
                              "1: floor.mat 0.5 0.25\n"
                              "end\n";

// Replaces each %KEY% of the text by its value.
std::string fill(std::string text, std::map<std::string, std::string> const& values) {
    for (auto const& [key, value] : values) {
        std::string const mark = "%" + key + "%";
        // The search goes on behind the inserted value, so a value that contains its own mark
        // cannot make the loop run forever. Keys are handled in map order, and a mark without a
        // key stays in the text.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

class level_loader_test : public tolm::test::script_test {
protected:
    level_loader_test() {
        // The tint of other.cmp lets a test recognise the second colormap, and the four samples of
        // hum.wav let one recognise the sound.
        files.add("misc/cmp/dflt.cmp", tolm::writers::cmp_writer().build())
            .add("misc/cmp/other.cmp", tolm::writers::cmp_writer().set_tint(0.5f, 0.25f, 0.0f).build())
            .add("mat/wall.mat", tolm::test::plain_material())
            .add("mat/floor.mat", tolm::test::plain_material())
            .add("sound/hum.wav", tolm::writers::wav_writer().add_samples({1, 2, 3, 4}).build());
    }

    // A test that loads twice passes another name the second time, because the manager shares what
    // it has loaded under a name.
    level const& load(std::string const& text, std::string const& name = "test.jkl") {
        files.add("jkl/" + name, text);
        return manager.load<level>(name, std::cref(compiler));
    }

    // Expects the load to fail with exc, the last two diagnostics being the
    // given one and the content manager's.
    template <typename Exc>
    void expect_refused(std::string const& text, std::string const& diagnostic) {
        // A test may call this several times in a row, which needs the new text to replace the old
        // one and a refused level to be read afresh.
        files.add("jkl/bad.jkl", text);
        EXPECT_THROW(manager.load<level>("bad.jkl", std::cref(compiler)), Exc);
        auto const lines = diagnostics();
        // Guards the index below: with fewer than two lines, size() - 2 would wrap round, as it is
        // unsigned. A failure here returns from this helper, not from the calling test.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], diagnostic);
        EXPECT_EQ(lines.back(), "critical error [contentmanager] file 'bad.jkl' was not loaded");
        // Drops the messages of this load, so that the next call or a later check for no
        // diagnostics does not see them.
        report = {};
    }
};

TEST_F(level_loader_test, a_jk_section_alone_gives_the_defaults) {
    auto const& lev = load("SECTION: JK\n");
    EXPECT_EQ(lev.header.version, 1);
    EXPECT_EQ(lev.header.gravity, 4.0f);
    EXPECT_EQ(lev.header.ceiling_sky_z, 20.0f);
    EXPECT_EQ(lev.header.horizon_distance, 100.0f);
    EXPECT_EQ(lev.header.horizon_pixels_per_rev, 768.0f);
    EXPECT_EQ(lev.header.horizon_sky_offset, vec2(0, 0));
    EXPECT_EQ(lev.header.mipmap_distances, (std::array<float, 4>{4.0f, 3.0f, 2.0f, 1.0f}));
    EXPECT_EQ(lev.header.lod_distances, (std::array<float, 4>{1.2f, 0.9f, 0.6f, 0.3f}));
    EXPECT_EQ(lev.header.perspective_distance, 0.0f);
    // A level without a colormap is fine as long as nothing in it needs one.
    EXPECT_EQ(lev.first_colormap, nullptr);
    EXPECT_TRUE(lev.colormaps.empty() && lev.vertices.empty() && lev.surfaces.empty() &&
                lev.sectors.empty() && lev.materials.empty() && lev.cogs.empty() && lev.templates.empty() &&
                lev.things.empty());
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(level_loader_test, the_header_reads_every_value_and_stores_distances_last_first) {
    auto const& lev = load("section: header\n"
                           "Version 2\n"
                           "World Gravity 3.5\n"
                           "Ceiling Sky Z 15\n"
                           "Horizon Distance 200\n"
                           "Horizon Pixels per Rev 1024\n"
                           "Horizon Sky Offset 1 2\n"
                           "Ceiling Sky Offset 3 4\n"
                           "MipMap Distances 1 2 3 4\n"
                           "LOD Distances 0.3 0.6 0.9 1.2\n"
                           "Perspective distance 2\n"
                           "Gouraud distance 5\n");
    auto const& h = lev.header;
    EXPECT_EQ(h.version, 2);
    EXPECT_EQ(h.gravity, 3.5f);
    EXPECT_EQ(h.ceiling_sky_z, 15.0f);
    EXPECT_EQ(h.horizon_distance, 200.0f);
    EXPECT_EQ(h.horizon_pixels_per_rev, 1024.0f);
    EXPECT_EQ(h.horizon_sky_offset, vec2(1, 2));
    EXPECT_EQ(h.ceiling_sky_offset, vec2(3, 4));
    // The text gives 1 2 3 4; the first number goes to the last place. The defaults are stored in
    // the same falling order.
    EXPECT_EQ(h.mipmap_distances, (std::array<float, 4>{4, 3, 2, 1}));
    EXPECT_EQ(h.lod_distances, (std::array<float, 4>{1.2f, 0.9f, 0.6f, 0.3f}));
    EXPECT_EQ(h.perspective_distance, 2.0f);
    EXPECT_EQ(h.gouraud_distance, 5.0f);
}

TEST_F(level_loader_test, unknown_sections_are_skipped_and_names_match_in_any_case) {
    auto const& lev = load("SECTION: Lights\nWorld lights 1\n0: 1 2 3\n"
                           "section: GeoResource\n"
                           "World Colormaps 1\n0: dflt.cmp\nWorld vertices 1\n0: 1 2 3\n"
                           "World texture vertices 0\nWorld adjoins 0\nWorld surfaces 0\n");
    EXPECT_EQ(lev.vertices, std::vector<vec3>{vec3(1, 2, 3)});
    // The message shows the name in lower case although the file says Lights, and column 10 is
    // where the name starts. The lines of the skipped section raise no message of their own.
    EXPECT_THAT(diagnostics(), ElementsAre("warning [LevelLoader] skipping unknown section lights @1:10"));
}

TEST_F(level_loader_test, the_georesource_reads_its_six_lists) {
    auto const& lev = load(materials + georesource);
    ASSERT_EQ(lev.colormaps.size(), 2u);
    EXPECT_EQ(lev.first_colormap, lev.colormaps[0]);
    EXPECT_EQ(lev.colormaps[1]->tint, vec3(0.5f, 0.25f, 0.0f));
    EXPECT_EQ(lev.vertices.size(), 6u);
    EXPECT_EQ(lev.vertices[4], vec3(2, 0, -1));
    EXPECT_EQ(lev.texture_vertices, (std::vector<vec2>{vec2(0, 0), vec2(16, 32)}));
    ASSERT_EQ(lev.adjoins.size(), 2u);
    EXPECT_EQ(lev.adjoins[0].flags, 7u);
    EXPECT_EQ(lev.adjoins[0].mirror, 1);
    EXPECT_EQ(lev.adjoins[1].distance, 0.25f);

    ASSERT_EQ(lev.surfaces.size(), 6u);
    auto const& s = lev.surfaces[0];
    EXPECT_EQ(s.material, 0);
    EXPECT_EQ(s.surface_flags, 4u);
    EXPECT_EQ(s.face_flags, 1u);
    EXPECT_EQ(s.geometry_mode, 4u);
    EXPECT_EQ(s.lighting_mode, 3u);
    EXPECT_EQ(s.texture_mode, 1u);
    EXPECT_EQ(s.adjoin, -1);
    EXPECT_EQ(s.extra_light, 0.5f);
    // A corner is vertex, texture vertex and light. The text writes the index pairs first and the
    // lights behind them, so they are matched by position: 0,1 5,0 2,0 followed by 0.1 0.2 0.3
    // gives (0, 1, 0.1) first.
    EXPECT_THAT(s.vertices, ElementsAre(std::make_tuple(0, 1, 0.1f), std::make_tuple(5, 0, 0.2f),
                                        std::make_tuple(2, 0, 0.3f)));
    // Normals are not part of the surface lines; they follow as a list of their own once the last
    // surface has been read.
    EXPECT_EQ(s.normal, vec3(0, 0, 1));
    EXPECT_EQ(s.texture_offset, vec2(0, 0));
    // A texture vertex of -1 means none and is kept as written.
    EXPECT_EQ(lev.surfaces[2].vertices[0], std::make_tuple(1, -1, 0.0f));
    EXPECT_EQ(lev.surfaces[5].normal, vec3(0, 0, -1));
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(level_loader_test, a_second_georesource_appends_and_reads_a_normal_for_every_surface) {
    // The second section adds one surface but has to give seven normals, because normals are read
    // for the whole surface list, 6 old and 1 new. Its corners 0, 1 and 2 mean vertices of the
    // first section, since this one adds none.
    std::string const second = "SECTION: GEORESOURCE\n"
                               "World Colormaps 1\n0: dflt.cmp\n"
                               "World vertices 0\nWorld texture vertices 0\nWorld adjoins 0\n"
                               "World surfaces 1\n"
                               "0: -1 0 0 0 0 0 -1 0 3 0,-1 1,-1 2,-1 0 0 0\n"
                               "0: 1 1 1\n1: 2 2 2\n2: 3 3 3\n3: 4 4 4\n4: 5 5 5\n5: 6 6 6\n6: 7 7 7\n";
    auto const& lev = load(materials + georesource + second);
    ASSERT_EQ(lev.surfaces.size(), 7u);
    ASSERT_EQ(lev.colormaps.size(), 3u);
    // The repeated name adds an entry to the list, but the entry shares the colormap already
    // loaded.
    EXPECT_EQ(lev.colormaps[2], lev.colormaps[0]);
    for (std::size_t i = 0; i < 7; ++i) {
        float const n = static_cast<float>(i + 1);
        // Surface 0 had the normal (0, 0, 1) from the first section and now has (1, 1, 1), so the
        // later list overwrites the earlier one.
        EXPECT_EQ(lev.surfaces[i].normal, vec3(n, n, n));
    }
}

TEST_F(level_loader_test, sectors_read_their_fields_and_start_from_zero) {
    auto const& lev = load(materials + georesource + sectors);
    ASSERT_EQ(lev.sectors.size(), 2u);
    auto const& a = lev.sectors[0];
    EXPECT_EQ(a.number, 0);
    EXPECT_EQ(a.flags, 0x10u);
    EXPECT_EQ(a.ambient_light, 0.5f);
    EXPECT_EQ(a.extra_light, 0.25f);
    EXPECT_EQ(a.colormap_index, 1);
    // The sector holds both the index from the file and the colormap it leads to.
    EXPECT_EQ(a.colormap, lev.colormaps[1]);
    EXPECT_EQ(a.tint, vec3(0.1f, 0.2f, 0.3f));
    ASSERT_NE(a.sound, nullptr);
    EXPECT_EQ(a.sound->buffer.getSampleCount(), 4u);
    EXPECT_EQ(a.sound_volume, 0.75f);
    EXPECT_EQ(a.center, vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(a.radius, 1.5f);
    EXPECT_THAT(a.vertices, ElementsAre(0u, 1u, 2u, 3u));
    EXPECT_EQ(a.first_surface, 0);
    EXPECT_EQ(a.surface_count, 3);

    auto const& b = lev.sectors[1];
    EXPECT_EQ(b.number, 1);
    // Sector 1 gives no tint, light, sound or radius. Zero and null here show that nothing is
    // carried over from sector 0, which set them.
    EXPECT_EQ(b.tint, vec3(0, 0, 0));
    EXPECT_EQ(b.ambient_light, 0.0f);
    EXPECT_EQ(b.sound, nullptr);
    EXPECT_EQ(b.radius, 0.0f);
    EXPECT_EQ(b.colormap, lev.colormaps[0]);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(level_loader_test, an_unknown_sector_field_skips_its_line) {
    // RADIUS 9 stands on the line of the unknown field and is skipped with it; the 2 comes from
    // the next line. COLORMAP -1 is needed because the level has no colormaps, and the default
    // index 0 would be out of range.
    auto const& lev = load("SECTION: SECTORS\nWorld sectors 1\nSECTOR 0\nFOG 0.5 1 2 RADIUS 9\nRADIUS 2\n"
                           "COLORMAP -1\nSURFACES 0 0\n");
    ASSERT_EQ(lev.sectors.size(), 1u);
    EXPECT_EQ(lev.sectors[0].radius, 2.0f);
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [LevelLoader::ParseSectorsSection] unhandled sector field 'FOG' @4:1"));
}

TEST_F(level_loader_test, the_end_of_the_file_inside_a_sector_ends_the_section) {
    auto const& lev =
        load("SECTION: SECTORS\nWorld sectors 3\nSECTOR 0\nCOLORMAP -1\nSURFACES 0 0\nSECTOR 1\nFLAGS 2\n");
    // Sector 0 got as far as its SURFACES line and is kept. Sector 1 was cut off before that, so
    // it is dropped although its flags had been read. The level itself still loads.
    ASSERT_EQ(lev.sectors.size(), 1u);
    EXPECT_THAT(
        diagnostics(),
        ElementsAre("error [LevelLoader::ParseSectorsSection] unexpected end of file in sector @8:1"));
}

TEST_F(level_loader_test, counts_far_beyond_the_text_allocate_nothing_by_the_count) {
    // Each list announces the most entries a count can; the text holds none,
    // so the load ends at the first missing entry as it would for a count of
    // one, and nothing is sized by the count.
    std::string const most = std::to_string(std::numeric_limits<std::uint32_t>::max());
    std::string const lists = "SECTION: GEORESOURCE\nWorld Colormaps 0\n";
    // The lists of a georesource come in a fixed order, so the texts spell out the empty lists
    // before the one under test. The last text does give one vertex index, so that load ends at
    // the second entry.
    std::vector<std::string> const texts = {
        lists + "World vertices " + most + "\n",
        lists + "World vertices 0\nWorld texture vertices " + most + "\n",
        lists + "World vertices 0\nWorld texture vertices 0\nWorld adjoins " + most + "\n",
        lists + "World vertices 0\nWorld texture vertices 0\nWorld adjoins 0\nWorld surfaces " + most + "\n",
        "SECTION: SECTORS\nWorld sectors 1\nSECTOR 0\nVERTICES " + most + "\n0: 0\n",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string const name = "huge" + std::to_string(i) + ".jkl";
        files.add("jkl/" + name, texts[i]);
        // Where the next entry should begin there is no number to convert, hence this exception
        // and not one about the count.
        EXPECT_THROW(manager.load<level>(name, std::cref(compiler)),
                     tolm::text::invalid_numeric_conversion_exception)
            << texts[i];
    }
    // The failed loads left messages behind, and the check below compares the complete list.
    report = {};

    // A sector count that is too high does not throw: the sectors read so far are kept and the end
    // of the text is reported as an error.
    auto const& lev =
        load("SECTION: SECTORS\nWorld sectors " + most + "\nSECTOR 0\nCOLORMAP -1\nSURFACES 0 0\n");
    EXPECT_EQ(lev.sectors.size(), 1u);
    EXPECT_THAT(
        diagnostics(),
        ElementsAre("error [LevelLoader::ParseSectorsSection] unexpected end of file in sector @6:1"));
}

TEST_F(level_loader_test, materials_load_after_the_last_section_once_per_name) {
    // The materials stand before the colormaps in this text. Loading them needs a colormap, so
    // they can be loaded only after the last section has been read.
    auto const& lev = load("SECTION: MATERIALS\nWorld materials 3\n0: wall.mat 1 2\n1: floor.mat 3 4\n"
                           "2: wall.mat 5 6\nend\n" +
                           georesource);
    ASSERT_EQ(lev.materials.size(), 3u);
    EXPECT_NE(std::get<0>(lev.materials[0]), nullptr);
    // Entries 0 and 2 both name wall.mat and share one material, which is why the file is opened
    // once. The two numbers behind the name belong to the entry, not to the material.
    EXPECT_EQ(std::get<0>(lev.materials[0]), std::get<0>(lev.materials[2]));
    EXPECT_NE(std::get<0>(lev.materials[0]), std::get<0>(lev.materials[1]));
    EXPECT_EQ(std::get<1>(lev.materials[1]), 3.0f);
    EXPECT_EQ(std::get<2>(lev.materials[1]), 4.0f);
    EXPECT_EQ(std::get<3>(lev.materials[1]), "floor.mat");
    EXPECT_EQ(files.open_count("mat/wall.mat"), 1u);
    EXPECT_TRUE(diagnostics().empty());

    // Three entries are announced and two are given. The list ends at END, here accepted in upper
    // case, and keeps its real length instead of being padded to 3.
    auto const& short_list =
        load("SECTION: MATERIALS\nWorld materials 3\n0: wall.mat 1 2\n1: floor.mat 3 4\nEND\n"
             "SECTION: GEORESOURCE\nWorld Colormaps 1\n0: dflt.cmp\nWorld vertices 0\n"
             "World texture vertices 0\nWorld adjoins 0\nWorld surfaces 0\n",
             "short.jkl");
    EXPECT_EQ(short_list.materials.size(), 2u);
    EXPECT_THAT(diagnostics(), ElementsAre("warning [LevelLoader::ParseMaterialsSection] "
                                           "expected 3 materials, found 2 entries @5:1"));
}

TEST_F(level_loader_test, adjoined_surfaces_name_the_sector_behind_them) {
    auto const& lev = load(materials + georesource + sectors);
    // Surface 2 uses adjoin 0, whose mirror is adjoin 1. Surface 3 uses that one and lies in
    // sector 1, so sector 1 is behind surface 2. The same walk from surface 3 leads to sector 0.
    EXPECT_EQ(lev.surfaces[2].adjoined_sector, 1);
    EXPECT_EQ(lev.surfaces[3].adjoined_sector, 0);
    // This surface has no adjoin, so 0 is just the starting value and not a link to sector 0. A
    // reader has to look at the adjoin first.
    EXPECT_EQ(lev.surfaces[0].adjoined_sector, 0);
}

TEST_F(level_loader_test, the_sector_number_not_its_place_is_linked_and_an_orphan_mirror_keeps_zero) {
    // The sector numbered 1 is written first.
    auto const& swapped = load(materials + georesource +
                               "SECTION: SECTORS\nWorld sectors 2\n"
                               "SECTOR 1\nSURFACES 3 3\n"
                               "SECTOR 0\nSURFACES 0 3\n");
    // The sector with surfaces 3 to 5 is at place 0 but has number 1, and the number is what gets
    // stored.
    EXPECT_EQ(swapped.surfaces[2].adjoined_sector, 1);
    EXPECT_EQ(swapped.surfaces[3].adjoined_sector, 0);

    // Surface 3, which holds the mirror of surface 2's adjoin, lies in no
    // sector's range.
    auto const& orphan = load(materials + georesource +
                                  "SECTION: SECTORS\nWorld sectors 2\n"
                                  "SECTOR 1\nSURFACES 0 3\n"
                                  "SECTOR 0\nSURFACES 4 2\n",
                              "orphan.jkl");
    // Sector 0 covers surfaces 4 and 5, sector 1 covers 0 to 2. Nothing holds surface 3, so
    // surface 2 keeps its starting value 0. The other direction still works, as surface 2 lies in
    // sector 1.
    EXPECT_EQ(orphan.surfaces[2].adjoined_sector, 0);
    EXPECT_EQ(orphan.surfaces[3].adjoined_sector, 1);
}

TEST_F(level_loader_test, the_first_sector_holding_the_mirror_wins_even_when_ranges_overlap) {
    auto const& lev = load(materials + georesource +
                           "SECTION: SECTORS\nWorld sectors 2\n"
                           "SECTOR 0\nSURFACES 3 3\n"
                           "SECTOR 1\nSURFACES 0 6\n");
    // Surface 3 lies in both ranges; sector 0 comes first.
    EXPECT_EQ(lev.surfaces[2].adjoined_sector, 0);
    // The mirror here is surface 2. Sector 0 covers 3 to 5 and does not hold it, so the search
    // goes on to sector 1, which covers 0 to 5.
    EXPECT_EQ(lev.surfaces[3].adjoined_sector, 1);
}

TEST_F(level_loader_test, boxes_bound_the_sector_vertices) {
    float const big = std::numeric_limits<float>::max();
    auto const& lev =
        load(materials + georesource + sectors +
             "SECTION: SECTORS\nWorld sectors 1\nSECTOR 2\nBOUNDBOX 1 1 1 2 2 2\nSURFACES 0 0\n");
    // A second SECTORS section appends to the list, so the new sector is at index 2.
    ASSERT_EQ(lev.sectors.size(), 3u);
    EXPECT_EQ(lev.sectors[0].bound_box.min, vec3(0, 0, 0));
    EXPECT_EQ(lev.sectors[0].bound_box.max, vec3(1, 1, 1));
    // Vertices 1, 2, 4 and 5 are (1, 0, 0), (1, 1, 0), (2, 0, -1) and (2, 1, 2); the smallest and
    // largest of each coordinate give the two corners.
    EXPECT_EQ(lev.sectors[1].bound_box.min, vec3(1, 0, -1));
    EXPECT_EQ(lev.sectors[1].bound_box.max, vec3(2, 1, 2));
    EXPECT_EQ(lev.sectors[1].collide_box, lev.sectors[1].bound_box);
    // Sector 2 has no vertices, so the box keeps the inverted start of a min/max search: min above
    // max. The BOUNDBOX line in the text does not fill it in. Code that uses such a box must
    // expect this.
    EXPECT_EQ(lev.sectors[2].bound_box.min, vec3(big, big, big));
    EXPECT_EQ(lev.sectors[2].bound_box.max, vec3(-big, -big, -big));
    EXPECT_EQ(lev.sectors[2].collide_box, lev.sectors[2].bound_box);
}

class level_cogs_test : public level_loader_test {
protected:
    level_cogs_test() {
        // Declares fifteen symbols that take a value from the level, plus a message and a local
        // variable that take none. A level line has to list the values in the order of these
        // declarations.
        files.add("cog/every.cog", "symbols\n"
                                   "ai a\ncog c\nflex f\nfloat g\nint i\nkeyframe k\nmaterial m\n"
                                   "message startup\n"
                                   "model o\nsector s\nsound d\nstring t\nsurface u\ntemplate p\n"
                                   "thing h\nvector v\nint hidden local\n"
                                   "end\ncode\nstartup:\n    return;\nend\n");
        // The local n and the message stand between door and v, so a line such as 7 (1/2/3) works
        // only if both are passed over.
        files.add("cog/pair.cog", "symbols\nthing door\nint n local\nmessage activated\nvector v\nend\n"
                                  "code\nactivated:\n    return;\nend\n");
    }
};

TEST_F(level_cogs_test, every_symbol_type_takes_its_kind_of_value) {
    auto const& lev = load("SECTION: COGS\nWorld cogs 1\n"
                           "0: every.cog default.ai 2 1.5 -2 7 walk.key wall.mat box.3do 3 door.wav hello 4 "
                           "crate 5 (1/2/3)\nend\n");
    ASSERT_EQ(lev.cogs.size(), 1u);
    auto const& [script, values] = lev.cogs[0];
    ASSERT_NE(script, nullptr);
    // 17 symbols less the message and the local leave 15.
    ASSERT_EQ(values.size(), 15u);
    std::vector<type> kinds;
    for (auto const& v : values) {
        kinds.push_back(v.get_type());
    }
    // Files, templates and plain strings are held as text, while cog, sector, surface and thing
    // symbols hold a number. Nothing is looked up by name at this stage.
    EXPECT_THAT(kinds, ElementsAre(type::string, type::integer, type::floating, type::floating, type::integer,
                                   type::string, type::string, type::string, type::integer, type::string,
                                   type::string, type::integer, type::string, type::integer, type::vector));
    EXPECT_STREQ(static_cast<char const*>(values[0]), "default.ai");
    EXPECT_EQ(static_cast<int>(values[1]), 2);
    EXPECT_EQ(static_cast<float>(values[2]), 1.5f);
    EXPECT_EQ(static_cast<float>(values[3]), -2.0f);
    EXPECT_EQ(static_cast<int>(values[4]), 7);
    EXPECT_STREQ(static_cast<char const*>(values[9]), "door.wav");
    EXPECT_STREQ(static_cast<char const*>(values[12]), "crate");
    EXPECT_EQ(static_cast<int>(values[13]), 5);
    EXPECT_EQ(static_cast<vec3>(values[14]), vec3(1, 2, 3));
    // Each string value refers to a text that the level keeps.
    ASSERT_EQ(lev.cog_strings.size(), 7u);
    // Comparing two char const* with EXPECT_EQ compares addresses, so the value must point into
    // the level's own string. Such values are valid no longer than that string. The seven strings
    // belong to the symbols a, k, m, o, d, t and p.
    EXPECT_EQ(static_cast<char const*>(values[0]), lev.cog_strings[0]->c_str());
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(level_cogs_test, a_cog_that_does_not_load_keeps_its_place) {
    auto const& lev = load("SECTION: COGS\nWorld cogs 3\n"
                           "0: missing.cog 1 2 3 (4/5/6)\n"
                           "1: pair.cog 7 (1/2/3)\n"
                           "2: pair.cog 8 (4/5/6)\n"
                           "end\n");
    ASSERT_EQ(lev.cogs.size(), 3u);
    // The failed entry stays as a null script without values, so that the later cogs keep the
    // numbers the file gives them. Code that walks the list must check for null.
    EXPECT_EQ(std::get<0>(lev.cogs[0]), nullptr);
    EXPECT_TRUE(std::get<1>(lev.cogs[0]).empty());
    EXPECT_NE(std::get<0>(lev.cogs[1]), nullptr);
    // Both entries share one script, but their values are separate: 7 for the first and 8 for the
    // second.
    EXPECT_EQ(std::get<0>(lev.cogs[1]), std::get<0>(lev.cogs[2]));
    EXPECT_EQ(static_cast<int>(std::get<1>(lev.cogs[2])[0]), 8);
    EXPECT_EQ(files.open_count("cog/pair.cog"), 1u);
    // Without a script the types of the values are unknown, so the rest of the line is skipped and
    // adds no message.
    EXPECT_THAT(diagnostics(), ElementsAre("critical error [contentmanager] file 'missing.cog' not found"));
}

TEST_F(level_cogs_test, values_are_read_within_their_line) {
    expect_refused<tolm::text::tokenizer_assertion_exception>(
        "SECTION: COGS\nWorld cogs 2\n0: pair.cog 7\n(1/2/3)\nend\n",
        "error [tokenizer] expected punctuator '(', found '' @3:14");
}

TEST_F(level_cogs_test, a_line_with_too_many_values_fails_at_the_next_colon) {
    expect_refused<tolm::text::tokenizer_assertion_exception>(
        "SECTION: COGS\nWorld cogs 2\n0: pair.cog 7 (1/2/3) 9\n1: pair.cog 7 (1/2/3)\nend\n",
        "error [tokenizer] expected punctuator ':', found '1' @4:1");
}

TEST_F(level_cogs_test, a_count_other_than_the_entries_is_a_warning) {
    // The entries up to end decide the length of the list; the announced 2 serves for the warning
    // only.
    auto const& lev = load("SECTION: COGS\nWorld Cogs 2\n0: pair.cog 7 (1/2/3)\nend\n");
    EXPECT_EQ(lev.cogs.size(), 1u);
    EXPECT_THAT(diagnostics(), ElementsAre("warning [LevelLoader::ParseCogsSection] "
                                           "expected 2 cog instances, found 1 entries @4:1"));
}

class level_templates_test : public level_loader_test {
protected:
    // The model uses wall.mat, which the base fixture has registered.
    level_templates_test() { files.add("3do/crate.3do", tolm::test::triangle_model("wall.mat")); }

    std::string const colormaps = "SECTION: GEORESOURCE\nWorld Colormaps 1\n0: dflt.cmp\nWorld vertices 0\n"
                                  "World texture vertices 0\nWorld adjoins 0\nWorld surfaces 0\n"
                                  "SECTION: SECTORS\nWorld sectors 2\nSECTOR 0\nSURFACES 0 0\n"
                                  "SECTOR 1\nSURFACES 0 0\n";
};

TEST_F(level_templates_test, templates_inherit_from_their_parent_and_none_comes_first) {
    auto const& lev = load(colormaps + "SECTION: TEMPLATES\nWorld templates 3\n"
                                       "_base none type=actor health=50 frame=(1/2/3)\n"
                                       "crate _base model3d=crate.3do frame=(4/5/6)\n"
                                       "Heavy CRATE mass=10 creatething=crate\n"
                                       "end\n");
    // The three templates of the text come behind the built-in none at index 0, which makes four.
    // That extra one is not part of the announced count.
    ASSERT_EQ(lev.templates.size(), 4u);
    EXPECT_EQ(lev.template_map.at("none"), 0);
    EXPECT_EQ(lev.template_map.at("_base"), 1);
    EXPECT_EQ(lev.template_map.at("crate"), 2);
    // Names are stored in lower case, so Heavy is found as heavy and its parent CRATE as crate.
    EXPECT_EQ(lev.template_map.at("heavy"), 3);
    auto const& heavy = lev.templates[3];
    // Type and health are set in _base and reach this template by way of crate.
    EXPECT_EQ(heavy.type, tolm::flags::thing_type::actor);
    EXPECT_EQ(heavy.health, 50.0f);
    EXPECT_EQ(heavy.mass, 10.0f);
    EXPECT_NE(heavy.model3d, nullptr);
    EXPECT_EQ(heavy.model3d, lev.templates[2].model3d);
    // Frames add up instead of being replaced: one from _base and one from crate. The _base
    // template still has one, so a child works on its own copy.
    EXPECT_EQ(heavy.frames.size(), 2u);
    // The name crate has been turned into its index in the template list.
    EXPECT_EQ(heavy.creatething, 2);
    EXPECT_EQ(lev.templates[1].frames.size(), 1u);
    EXPECT_EQ(lev.templates[0].mass, 2.0f);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(level_templates_test, redefinitions_and_unknown_parents_are_reported) {
    auto const& lev = load(colormaps + "SECTION: TEMPLATES\nWorld templates 3\n"
                                       "crate none health=1\n"
                                       "crate none health=2\n"
                                       "early later health=3\n"
                                       "later none\n"
                                       "end\n");
    // The second crate is stored at index 2, but the map still leads to the first one. The
    // template early is dropped, because a parent must stand before its child, so later gets index
    // 3. Three stored templates match the announced three, and no count warning appears.
    ASSERT_EQ(lev.templates.size(), 4u);
    EXPECT_EQ(lev.template_map.at("crate"), 1);
    EXPECT_EQ(lev.templates[1].health, 1.0f);
    EXPECT_EQ(lev.templates[2].health, 2.0f);
    EXPECT_EQ(lev.template_map.count("early"), 0u);
    EXPECT_EQ(lev.template_map.at("later"), 3);
    EXPECT_THAT(
        diagnostics(),
        ElementsAre("warning [LevelLoader::ParseTemplatesSection] template crate redefinition @17:7",
                    "error [LevelLoader::ParseTemplatesSection] template early parent later not defined "
                    "@18:7"));
}

TEST_F(level_templates_test, placed_things_copy_their_template) {
    auto const& lev = load(colormaps + "SECTION: TEMPLATES\nWorld templates 1\n"
                                       "crate none health=40 mass=5\n"
                                       "end\n"
                                       "SECTION: THINGS\nWorld things 4\n"
                                       "#num template name x y z pitch yaw roll sector\n"
                                       "0: Crate box1 1 2 3 0 90 0 1 health=10\n"
                                       "1: barrel b 0 0 0 0 0 0 0 health=1\n"
                                       "2: none nothing 0 0 0 10 20 30 0\n"
                                       "end\n");
    ASSERT_EQ(lev.things.size(), 2u);
    auto const& box = lev.things[0];
    EXPECT_EQ(box.sector, 1);
    EXPECT_EQ(box.position, vec3(1, 2, 3));
    // A yaw of 90 degrees is a turn about z. A quaternion holds half the angle, 45 degrees or 0.25
    // pi, with the cosine in w and the sine in z.
    EXPECT_NEAR(box.orient.w, std::cos(0.25 * M_PI), 1e-6);
    EXPECT_NEAR(box.orient.z, std::sin(0.25 * M_PI), 1e-6);
    EXPECT_EQ(box.health, 10.0f);
    EXPECT_EQ(box.mass, 5.0f);
    // The thing's health=10 changed its own copy and left the template at 40; the mass of 5 came
    // over unchanged.
    EXPECT_EQ(lev.templates[1].health, 40.0f);
    EXPECT_EQ(lev.things[1].orient, tolm::math::make_euler(vec3(10, 20, 30)));
    // The thing that names barrel is dropped, so two of the four announced are found. Its message
    // points at column 25, the sector number that ends the fixed fields. The line starting with #
    // is skipped but still counts as a line.
    EXPECT_THAT(
        diagnostics(),
        ElementsAre("error [LevelLoader::ParseThingsSection] thing uses undefined template 'barrel' @22:25",
                    "warning [LevelLoader::ParseThingsSection] expected 4 things, found 2 entries @24:1"));
}

TEST_F(level_templates_test, a_templates_section_with_its_count_gives_no_warning) {
    auto const& lev = load(colormaps + "SECTION: TEMPLATES\nWorld templates 2\na none\nb a\nend\n");
    EXPECT_EQ(lev.templates.size(), 3u);
    EXPECT_TRUE(diagnostics().empty());

    load(colormaps + "SECTION: TEMPLATES\nWorld templates 3\na none\nb a\nend\n", "short.jkl");
    // The found 2 are a and b; the built-in none is left out of the count.
    EXPECT_THAT(diagnostics(), ElementsAre("warning [LevelLoader::ParseTemplatesSection] "
                                           "expected 3 templates, found 2 entries @18:1"));
}

TEST_F(level_loader_test, a_level_that_needs_a_colormap_without_one_is_refused) {
    std::string const no_colormap = "SECTION: GEORESOURCE\nWorld Colormaps 0\nWorld vertices 0\n"
                                    "World texture vertices 0\nWorld adjoins 0\nWorld surfaces 0\n";
    // The materials are loaded after parsing, so there is no text position left to report, hence
    // @0:0.
    expect_refused<tolm::io::file_corrupt_exception>(
        no_colormap + materials, "error [LevelLoader::PostprocessLevel] level has no colormap @0:0");
    // Even a template without a model needs a colormap.
    expect_refused<tolm::io::file_corrupt_exception>(
        no_colormap + "SECTION: TEMPLATES\nWorld templates 1\ncrate none\nend\n",
        "error [LevelLoader::ParseTemplatesSection] level has no colormap @9:7");
    // No template is defined here, but a thing can be made from the built-in none and then fails
    // on its own check.
    expect_refused<tolm::io::file_corrupt_exception>(
        no_colormap + "SECTION: TEMPLATES\nWorld templates 0\nend\n"
                      "SECTION: THINGS\nWorld things 1\n0: none c 0 0 0 0 0 0 0\nend\n",
        "error [LevelLoader::ParseThingsSection] level has no colormap @12:23");

    // A sector's colormap index is 0 unless the file gives one.
    expect_refused<tolm::io::file_corrupt_exception>(
        no_colormap + "SECTION: SECTORS\nWorld sectors 1\nSECTOR 0\nSURFACES 0 0\n",
        "error [LevelLoader::CheckLevelIndices] sector 0 colormap 0 out of range @0:0");

    // Nothing is coloured here, so nothing needs one.
    auto const& plain =
        load(no_colormap + "SECTION: THINGS\nWorld things 1\n0: crate c 0 0 0 0 0 0 0\nend\n");
    // The template crate is not defined, so the thing is dropped before a colormap is asked for.
    EXPECT_TRUE(plain.things.empty());
}

// One wrong index and its message. The values replace entries of the valid set, and the diagnostic
// is the middle part of the message, without its prefix and position.
struct index_case {
    std::map<std::string, std::string> values;
    char const* diagnostic;
};

// One sector of one surface, with every index in the text's keys.
std::string const one_sector =
    "SECTION: MATERIALS\nWorld materials 1\n0: wall.mat 1 1\nend\n"
    "SECTION: GEORESOURCE\nWorld Colormaps 1\n0: dflt.cmp\n"
    "World vertices 3\n0: 0 0 0\n1: 1 0 0\n2: 0 1 0\n"
    "World texture vertices 1\n0: 0 0\n"
    "World adjoins 1\n0: 0 %MIRROR% 0\n"
    "World surfaces 1\n0: %MAT% 0 0 4 3 1 %ADJ% 0 3 %V%,%T% 1,0 2,0 0 0 0\n0: 0 0 1\n"
    "SECTION: SECTORS\nWorld sectors 1\nSECTOR %NUMBER%\nCOLORMAP %CMAP%\n"
    "VERTICES 2\n0: 0\n1: %SV%\nSURFACES %FIRST% %COUNT%\n"
    "SECTION: TEMPLATES\nWorld templates 1\ncrate none\nend\n"
    "SECTION: THINGS\nWorld things 1\n0: crate c 0 0 0 0 0 0 %TSEC%\nend\n";

// With these values the text loads without a message, so a test that changes one key knows what
// caused the refusal. Vertex index 2 is the last of three, and -1 for the adjoin means none.
std::map<std::string, std::string> const valid = {
    {"MIRROR", "0"}, {"MAT", "0"}, {"ADJ", "-1"},  {"V", "0"},     {"T", "0"},    {"NUMBER", "0"},
    {"CMAP", "0"},   {"SV", "2"},  {"FIRST", "0"}, {"COUNT", "1"}, {"TSEC", "0"},
};

std::string with(std::map<std::string, std::string> values) {
    // insert leaves keys that are already there alone, so the values of the caller win and valid
    // fills the gaps. For example, V given as 3 stays 3 and T becomes 0.
    values.insert(valid.begin(), valid.end());
    return fill(one_sector, values);
}

TEST_F(level_loader_test, indices_inside_their_lists_and_negative_for_none_are_accepted) {
    auto const& lev = load(with({}));
    EXPECT_EQ(lev.sectors[0].colormap, lev.colormaps[0]);
    EXPECT_TRUE(diagnostics().empty());

    // Material, texture vertex and colormap accept -1 for none. Adjoin 0 is its own mirror here,
    // so surface 0 looks for itself and finds its own sector 0.
    auto const& none = load(with({{"MAT", "-1"}, {"T", "-1"}, {"CMAP", "-1"}, {"ADJ", "0"}}), "none.jkl");
    EXPECT_EQ(none.sectors[0].colormap, nullptr);
    EXPECT_EQ(none.surfaces[0].adjoined_sector, 0);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(level_loader_test, an_index_outside_its_list_is_refused) {
    // The positive values are mostly the first index past the end, such as 1 for a list of one or
    // 3 for three vertices. The range cases check the sum: first 1 with count 1 ends at 2, past
    // the single surface. With 2147483647 twice the sum does not fit a 32-bit int and could wrap
    // to -2, so the check has to hold without such a wrap.
    index_case const cases[] = {
        {{{"MIRROR", "1"}}, "adjoin 0 mirror 1 out of range"},
        {{{"MIRROR", "-1"}}, "adjoin 0 mirror -1 out of range"},
        {{{"MAT", "1"}}, "surface 0 material 1 out of range"},
        {{{"ADJ", "1"}}, "surface 0 adjoin 1 out of range"},
        {{{"V", "3"}}, "surface 0 vertex 3 out of range"},
        {{{"V", "-1"}}, "surface 0 vertex -1 out of range"},
        {{{"T", "1"}}, "surface 0 texture vertex 1 out of range"},
        {{{"CMAP", "1"}}, "sector 0 colormap 1 out of range"},
        {{{"SV", "3"}}, "sector 0 vertex 3 out of range"},
        {{{"SV", "-1"}}, "sector 0 vertex -1 out of range"},
        {{{"FIRST", "1"}}, "sector 0 surface range 1, 1 out of range"},
        {{{"COUNT", "2"}}, "sector 0 surface range 0, 2 out of range"},
        {{{"FIRST", "-1"}}, "sector 0 surface range -1, 1 out of range"},
        {{{"COUNT", "-1"}}, "sector 0 surface range 0, -1 out of range"},
        {{{"FIRST", "2147483647"}, {"COUNT", "2147483647"}},
         "sector 0 surface range 2147483647, 2147483647 out of range"},
        {{{"TSEC", "1"}}, "thing 0 sector 1 out of range"},
        {{{"TSEC", "-1"}}, "thing 0 sector -1 out of range"},
    };
    for (auto const& c : cases) {
        // Adds the diagnostic to a failure message, as the cases share the same lines of code.
        SCOPED_TRACE(c.diagnostic);
        expect_refused<tolm::io::file_corrupt_exception>(
            with(c.values), std::string("error [LevelLoader::CheckLevelIndices] ") + c.diagnostic + " @0:0");
    }
    // No material is loaded for a level refused by its indices.
    EXPECT_EQ(files.open_count("mat/wall.mat"), 0u);
}

TEST_F(level_loader_test, a_sector_number_outside_the_sector_list_is_linked_as_written) {
    // The one sector holds the adjoin's mirror surface, so the surface names
    // the sector by its number: not an index, and not checked.
    for (std::string const number : {"5", "-3", "2147483647"}) {
        SCOPED_TRACE(number);
        // The number becomes part of the file name, so each pass loads its own level. The thing in
        // the text keeps sector 0, which is checked as a place in the list and is valid although
        // no sector has that number.
        auto const& lev = load(with({{"ADJ", "0"}, {"NUMBER", number}}), "number" + number + ".jkl");
        ASSERT_EQ(lev.sectors.size(), 1u);
        EXPECT_EQ(lev.sectors[0].number, std::stoi(number));
        EXPECT_EQ(lev.surfaces[0].adjoined_sector, std::stoi(number));
        EXPECT_TRUE(diagnostics().empty());
    }
}

TEST_F(level_loader_test, malformed_sections_end_the_load) {
    // Header names of several words are read word by word, so the error points at the second word,
    // column 9.
    expect_refused<tolm::text::tokenizer_assertion_exception>(
        "SECTION: HEADER\nVersion 1\nWorld Gravity 2\nCeiling Z\n",
        "error [tokenizer] expected identifier 'Sky', found 'Z' @4:9");
    // A colormap that cannot be found ends the load, whereas a script that cannot be found leaves
    // an empty place in the cog list.
    expect_refused<tolm::io::file_not_found_exception>(
        "SECTION: GEORESOURCE\nWorld Colormaps 1\n0: gone.cmp\n",
        "critical error [contentmanager] file 'gone.cmp' not found");
    expect_refused<tolm::text::tokenizer_assertion_exception>(
        "SECTION: MATERIALS\nWorld materials 1\n0: wall.mat 1 1\n",
        "error [tokenizer] expected punctuator ':', found '' @4:1");
}

} // namespace
