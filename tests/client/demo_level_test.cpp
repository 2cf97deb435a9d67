// The demo episode as the generator writes it: it mounts, its first level
// loads with every script compiled against the run's verbs, and its geometry
// is sound (flat, convex, inward-facing sectors; adjoins that match both ways).
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/utility/randomizer.hpp"
#include "client/client_verbs.hpp"
#include "data_folder.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/assets/sfont.hpp"
#include "game/content/loaders/bitmap_loader.hpp"
#include "game/content/loaders/colormap_loader.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/content/loaders/sfont_loader.hpp"
#include "game/content/vfs/virtual_file_system.hpp"
#include "game/level_state.hpp"
#include "support/gl_context.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

using tolm::content::assets::level;
using tolm::math::cross;
using tolm::math::dot;
using vec3 = tolm::math::vector<3, float>;

// Writes the demo episode into a fresh data folder and mounts it for each test. Members are
// destroyed in reverse order, so the content manager goes before the file system and the report it
// was built over, and the data folder goes last.
class demo_level_test : public tolm::test::gl_context_test {
protected:
    void SetUp() override {
        gl_context_test::SetUp();
        // The container has to be on disk before the file system is built, because the constructor
        // is what finds the episodes.
        tolm::demo::write_demo_episode(TOLM_DEMO_SOURCES, data.path() / "game/episode/demo.gob");
        files = std::make_unique<tolm::content::vfs::virtual_file_system>(
            data.path() / "game/restricted", data.path() / "game/resource", data.path() / "game/episode",
            report);
        // Scripts are compiled while the level loads, so the verbs must be known to the state's
        // compiler before then.
        tolm::client::register_verbs(state, random);
    }

    // Makes the episode current, then loads its level through a manager kept in the fixture, so
    // that the manager outlives this call and the returned reference can be used by the test.
    level const& load_first_level() {
        // An ASSERT cannot be used in a function that returns a value. With no episode at all,
        // at(0) below throws and the test still fails.
        EXPECT_EQ(files->episodes.size(), 1U);
        files->current_episode = files->episodes.at(0).get();
        content = std::make_unique<tolm::content::content_manager>(report, *files);
        // std::cref hands over the fixture's own compiler, the one holding the registered verbs,
        // instead of a copy.
        return content->load<level>("demo1.jkl", std::cref(state.compiler));
    }

    tolm::test::data_folder data;
    tolm::diagnostics::stored_report report;
    std::unique_ptr<tolm::content::vfs::virtual_file_system> files;
    tolm::game::level_state state;
    tolm::utility::randomizer random;
    std::unique_ptr<tolm::content::content_manager> content;
};

TEST_F(demo_level_test, the_first_level_loads_without_a_diagnostic_and_every_cog_compiles) {
    level const& demo = load_first_level();

    EXPECT_EQ(files->episodes.at(0)->get_episode().get_name(), "Tolm Demo");
    for (auto const& diagnostic : report.get_errors()) {
        ADD_FAILURE() << diagnostic.stage << ": " << diagnostic.reason;
    }
    // Without this, a level with no cogs would pass the loop below without checking anything.
    ASSERT_FALSE(demo.cogs.empty());
    for (auto const& [script, values] : demo.cogs) {
        EXPECT_NE(script, nullptr);
    }
    for (auto const& [material, first, second, name] : demo.materials) {
        EXPECT_NE(material, nullptr) << name;
    }
}

TEST_F(demo_level_test, every_sector_is_a_closed_convex_room_whose_surfaces_face_inwards) {
    level const& demo = load_first_level();

    ASSERT_FALSE(demo.sectors.empty());
    for (auto const& sector : demo.sectors) {
        SCOPED_TRACE("sector " + std::to_string(sector.number));
        // Four is the fewest flat faces that can enclose a space.
        ASSERT_GE(sector.surface_count, 4);
        // A sector owns a contiguous run of the level's surfaces, from first_surface up to but not
        // including first_surface + surface_count.
        for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
            SCOPED_TRACE("surface " + std::to_string(i));
            auto const& surface = demo.surfaces.at(static_cast<std::size_t>(i));
            ASSERT_GE(surface.vertices.size(), 3U);
            // The distance checks below rely on this: a dot product with the normal is a distance
            // from the plane only when the normal has length 1.
            EXPECT_NEAR(tolm::math::length(surface.normal), 1.0f, 1e-5f);

            // Flat, and wound counter-clockwise seen from the side it faces.
            vec3 const first = demo.vertices.at(static_cast<std::size_t>(std::get<0>(surface.vertices[0])));
            vec3 const second = demo.vertices.at(static_cast<std::size_t>(std::get<0>(surface.vertices[1])));
            vec3 const third = demo.vertices.at(static_cast<std::size_t>(std::get<0>(surface.vertices[2])));
            // For a floor with corners (0,0,0), (1,0,0), (1,1,0) and normal (0,0,1), the cross
            // product is (0,0,1) and the dot product 1. Winding the corners the other way would
            // give -1.
            EXPECT_GT(dot(cross(second - first, third - first), surface.normal), 0.0f);
            for (auto const& [vertex, texture_vertex, intensity] : surface.vertices) {
                EXPECT_NEAR(dot(demo.vertices.at(static_cast<std::size_t>(vertex)) - first, surface.normal),
                            0.0f, 1e-5f);
                // The cast turns a negative index into a huge one, so that fails here too.
                EXPECT_LT(static_cast<std::size_t>(texture_vertex), demo.texture_vertices.size());
            }

            // Every corner of the sector lies on or in front of every surface.
            for (unsigned int const vertex : sector.vertices) {
                // The surface's own corners give about 0, hence the small negative tolerance. A
                // corner behind the plane means a room that is not convex or a surface that faces
                // outwards.
                EXPECT_GE(dot(demo.vertices.at(vertex) - first, surface.normal), -1e-5f);
            }
        }
    }
}

TEST_F(demo_level_test,
       every_adjoin_leads_into_a_neighbour_whose_adjoin_leads_back_through_the_same_opening) {
    level const& demo = load_first_level();

    // Finds the sector whose run of surfaces holds the given index, or -1 if none does.
    auto const sector_of = [&](std::size_t surface) {
        for (auto const& sector : demo.sectors) {
            if (static_cast<int>(surface) >= sector.first_surface &&
                static_cast<int>(surface) < sector.first_surface + sector.surface_count) {
                return sector.number;
            }
        }
        return -1;
    };
    // Corners are compared as a set of vertex indices because the two sides of an opening wind in
    // opposite directions and start at different corners. Both sides must therefore share the same
    // vertices, not just equal positions.
    auto const corners = [&](auto const& surface) {
        std::set<int> out;
        for (auto const& corner : surface.vertices) {
            out.insert(std::get<0>(corner));
        }
        return out;
    };

    int adjoined = 0;
    for (std::size_t i = 0; i < demo.surfaces.size(); ++i) {
        auto const& surface = demo.surfaces[i];
        // A negative adjoin marks a solid surface with nothing behind it.
        if (surface.adjoin < 0) {
            continue;
        }
        SCOPED_TRACE("surface " + std::to_string(i));
        ++adjoined;
        auto const& adjoin = demo.adjoins.at(static_cast<std::size_t>(surface.adjoin));
        // Following mirror twice has to return to the starting adjoin: if adjoin 0 names 1, then 1
        // must name 0.
        EXPECT_EQ(demo.adjoins.at(static_cast<std::size_t>(adjoin.mirror)).mirror, surface.adjoin);

        // An adjoin does not say which surface uses it, so the far side is found by searching for
        // the surface that carries the mirror's index.
        auto const other = std::find_if(demo.surfaces.begin(), demo.surfaces.end(),
                                        [&](auto const& s) { return s.adjoin == adjoin.mirror; });
        ASSERT_NE(other, demo.surfaces.end());
        std::size_t const other_index = static_cast<std::size_t>(other - demo.surfaces.begin());
        EXPECT_EQ(surface.adjoined_sector, sector_of(other_index));
        EXPECT_EQ(other->adjoined_sector, sector_of(i));
        // This also fails when neither surface belongs to a sector, since both lookups then give
        // -1.
        EXPECT_NE(sector_of(i), sector_of(other_index));
        EXPECT_EQ(corners(surface), corners(*other));
        // Two unit normals have a dot product of -1 exactly when they point in opposite
        // directions, as they must when each faces into its own room.
        EXPECT_NEAR(dot(surface.normal, other->normal), -1.0f, 1e-5f);
    }
    // A level without adjoins would skip every check in the loop, so at least one is required.
    EXPECT_GT(adjoined, 0);
}

TEST_F(demo_level_test, the_player_starts_inside_its_sector) {
    level const& demo = load_first_level();

    auto const start = std::find_if(demo.things.begin(), demo.things.end(), [](auto const& thing) {
        return thing.type == tolm::flags::thing_type::player;
    });
    ASSERT_NE(start, demo.things.end());
    auto const& sector = demo.sectors.at(static_cast<std::size_t>(start->sector));
    for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
        auto const& surface = demo.surfaces.at(static_cast<std::size_t>(i));
        vec3 const corner = demo.vertices.at(static_cast<std::size_t>(std::get<0>(surface.vertices[0])));
        // One corner is enough, as every point of a flat surface gives the same distance. In a
        // convex sector, being in front of all its surfaces means being inside; the strict
        // comparison also rejects a start lying on a wall.
        EXPECT_GT(dot(start->position - corner, surface.normal), 0.0f) << "surface " << i;
    }
}

TEST_F(demo_level_test, the_resource_folder_holds_the_huds_colormap_status_bitmaps_and_font) {
    // No episode is made current here, so the assets are loaded without choosing one.
    tolm::content::content_manager manager(report, *files);

    // The palette comes first because the bitmaps and the font are loaded with a reference to it.
    auto const& palette = manager.load<tolm::content::assets::colormap>("dflt.cmp");
    for (char const* name : {"statusleft16.bm", "statusright16.bm"}) {
        auto const& status = manager.load<tolm::content::assets::bitmap>(name, std::cref(palette));
        // The size is asserted, not just expected, because cels[0] is read next.
        ASSERT_EQ(status.cels.size(), 1U) << name;
        EXPECT_EQ(status.cels[0].image_box, (tolm::math::box<2, int>({0, 0}, {59, 60}))) << name;
    }
    auto const& font = manager.load<tolm::content::assets::sfont>("msgfont16.sft", std::cref(palette));
    EXPECT_EQ(font.line_height(), 16);
    // Each printable character has a glyph of its own, twelve pixels wide.
    EXPECT_EQ(font.get_glyph('T').pixel_box, (tolm::math::box<2, int>({0, 0}, {12, 16})));
    // Space and tilde are the first and last printable ASCII characters, so these two checks
    // compare glyphs from the middle and the far end of the range with the one at its start.
    EXPECT_NE(font.get_glyph('T').texture_box, font.get_glyph(' ').texture_box);
    EXPECT_NE(font.get_glyph('~').texture_box, font.get_glyph(' ').texture_box);
    EXPECT_TRUE(report.get_errors().empty());
}

} // namespace
