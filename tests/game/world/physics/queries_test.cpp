/*
 * Tests geometry queries against a small built level: which sectors a segment passes through,
 * where it meets a surface, and whether a point lies in a surface or a sector. The fixture builds
 * and starts the level once per test, so a test may alter the model without touching the others.
 * Expected values follow from the room layout, where the walls between rooms stand at x = 2 and x
 * = 4.
 */
#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"
#include "game/world/physics/queries.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::world::physics::adjoin_path;
using tolm::game::world::physics::segment;
using vec3 = tolm::math::vector<3, float>;
namespace physics = tolm::game::world::physics;

// Three rooms in a row along x: room r spans x from 2r to 2r + 2; the
// boundaries are surfaces 0 | 7 and 6 | 13.
class queries_test : public ::testing::Test {
protected:
    queries_test() {
        level_text level;
        level.rooms = 3;
        w.start(level.build());
    }

    adjoin_path path_of(vec3 from, vec3 to, int sector) {
        // Starts with a junk entry that no expected path contains, so a query that appended to the
        // list instead of replacing it would fail every row.
        adjoin_path path = {{42, 42}};
        physics::segment_adjoin_path(segment(from, to), w.model(),
                                     w.model().sectors[static_cast<std::size_t>(sector)], path);
        return path;
    }

    level_world w;
};

TEST_F(queries_test, the_adjoin_path_lists_the_sectors_a_segment_crosses) {
    struct row {
        char const* what;
        vec3 from;
        vec3 to;
        int sector;
        adjoin_path expected;
    };
    // A path entry pairs a sector with the surface through which the segment leaves it, and -1
    // closes the path where the segment ends or meets no further adjoin. From x = 1 to x = 5 the
    // walls at 2 and 4 are crossed, giving {0, 0}, {1, 6}, {2, -1}. The last row crosses x = 2 at
    // z = 0, right on the edge of the adjoin, and that still counts as a crossing.
    std::vector<row> const rows = {
        {"inside its sector", {1, 1, 1}, {1.5f, 0.5f, 1.9f}, 0, {{0, -1}}},
        {"a segment of no length", {1, 1, 1}, {1, 1, 1}, 0, {{0, -1}}},
        {"through one adjoin", {1, 1, 1}, {3, 1, 1}, 0, {{0, 0}, {1, -1}}},
        {"through two", {1, 1, 1}, {5, 1.5f, 0.5f}, 0, {{0, 0}, {1, 6}, {2, -1}}},
        {"backwards", {5, 1, 1}, {1, 1, 1}, 2, {{2, 13}, {1, 7}, {0, -1}}},
        {"ending on the boundary stays", {1, 1, 1}, {2, 1, 1}, 0, {{0, -1}}},
        {"out through a solid wall", {1, 1, 1}, {1, 1, -1}, 0, {{0, -1}}},
        {"into the next room and out of the level", {1, 1, 1}, {3, 1, -1}, 0, {{0, 0}, {1, -1}}},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(path_of(r.from, r.to, r.sector), r.expected) << r.what;
    }
}

TEST_F(queries_test, adjoins_that_lead_back_and_forth_end_the_path) {
    // Room 1's +x wall made to lead back into room 0: the segment would
    // go round between the two rooms but for the bound of one crossing per
    // sector.
    w.model().surfaces[6].adjoined_sector = 0;
    // Three sectors allow three crossings, so the path has three entries with a surface and then
    // the closing -1.
    EXPECT_EQ(path_of({1, 1, 1}, {5, 1, 1}, 0), (adjoin_path{{0, 0}, {1, 6}, {0, 0}, {1, -1}}));
}

TEST_F(queries_test, a_segment_meets_a_surface_inside_its_polygon_only) {
    auto const& level = *w.level;
    auto const& wall = w.model().surfaces[0]; // the plane x = 2, y and z from 0 to 2
    struct row {
        vec3 from;
        vec3 to;
        bool hits;
        vec3 point;
    };
    // In order: a hit from the front, a hit from behind, a segment that stops short, one that
    // crosses the plane at y = 3 outside the polygon, one parallel to the plane, and one that
    // crosses exactly on the edge z = 2, which counts as a hit.
    for (auto const& r : std::vector<row>{{{1, 1, 1}, {3, 1, 1}, true, {2, 1, 1}},
                                          {{3, 0.5f, 1.5f}, {1, 0.5f, 1.5f}, true, {2, 0.5f, 1.5f}},
                                          {{1, 1, 1}, {1.5f, 1, 1}, false, {}},
                                          {{1, 3, 1}, {3, 3, 1}, false, {}},
                                          {{1, 1, 1}, {1, 2, 1}, false, {}},
                                          {{1, 1, 1}, {3, 1, 3}, true, {2, 1, 2}}}) {
        auto const hit = physics::segment_surface_intersection_point(segment(r.from, r.to), level, wall);
        ASSERT_EQ(hit.has_value(), r.hits);
        if (r.hits) {
            EXPECT_EQ(hit.get_value(), r.point);
        }
        // The yes-or-no form must agree with the form that returns the point.
        EXPECT_EQ(physics::segment_surface_intersection(segment(r.from, r.to), level, wall, {}), r.hits);
    }
    // Placed by a matrix: moved one unit along x, the wall is the plane x = 3.
    tolm::math::matrix<4, float> moved;
    // Element 12 is the translation along x. A segment ending at x = 2.5 would cross the unmoved
    // wall but falls short of the moved one.
    moved[12] = 1;
    EXPECT_FALSE(
        physics::segment_surface_intersection(segment(vec3(1, 1, 1), vec3(2.5f, 1, 1)), level, wall, moved));
    EXPECT_TRUE(
        physics::segment_surface_intersection(segment(vec3(1, 1, 1), vec3(3.5f, 1, 1)), level, wall, moved));
}

// Borders belong to the shape: the corner (2, 0, 0) is inside the wall and the corner (2, 2, 2) is
// inside room 0. Surface 2 is the floor, z = 0, and is taken here from the level instead of the
// model.
TEST_F(queries_test, points_inside_surfaces_and_sectors) {
    auto const& level = *w.level;
    auto& m = w.model();
    EXPECT_TRUE(physics::point_inside_surface(vec3(2, 1, 1), level, m.surfaces[0]));
    EXPECT_TRUE(physics::point_inside_surface(vec3(2, 0, 0), level, m.surfaces[0]));
    EXPECT_FALSE(physics::point_inside_surface(vec3(2, 2.5f, 1), level, m.surfaces[0]));
    EXPECT_TRUE(physics::point_inside_surface(vec3(1, 1, 0), level, level.surfaces[2]));
    EXPECT_TRUE(physics::point_inside_sector(vec3(1, 1, 1), m, m.sectors[0]));
    EXPECT_TRUE(physics::point_inside_sector(vec3(2, 2, 2), m, m.sectors[0]));
    EXPECT_FALSE(physics::point_inside_sector(vec3(3, 1, 1), m, m.sectors[0]));
    EXPECT_TRUE(physics::point_inside_sector(vec3(3, 1, 1), m, m.sectors[1]));
}

} // namespace
