/*
 * Tests the queries that combine geometry with the things in a level: a segment against a sphere,
 * the closest point of a wall to a centre, the nearest hit along a segment, and line of sight. The
 * first needs no level; the others share a fixture of three rooms in a row, with a probe in each
 * end room and a pillar and a ghostly thing in the middle one. The segment query walks through
 * adjoins from a given sector and lets two filters decide which surfaces and things count. Line of
 * sight is asked through the level presenter, after the model has been changed and a step has run.
 */
#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/physics/queries.hpp"
#include "game/world/verb_registrar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::world::physics::segment;
using tolm::game::world::physics::sphere;
using vec3 = tolm::math::vector<3, float>;
using matrix = tolm::math::matrix<4, float>;
namespace physics = tolm::game::world::physics;

void expect_near(vec3 const& a, vec3 const& b, char const* what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-4f) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-4f) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-4f) << what;
}

TEST(segment_sphere_test, a_segment_meets_a_sphere_where_it_enters_or_else_leaves) {
    sphere const ball{{0, 0, 0}, 1};
    struct row {
        char const* what;
        vec3 from;
        vec3 to;
        bool hits;
        vec3 point;
    };
    // The ball has radius 1 around the origin, so a segment along x from -3 enters at x = -1. With
    // the start inside there is no entry, and the exit is reported instead. Touching at a single
    // point, as at y = 1, is no hit, and neither is a segment without length, even when it lies on
    // the ball's surface.
    std::vector<row> const rows = {
        {"through it", {-3, 0, 0}, {3, 0, 0}, true, {-1, 0, 0}},
        {"starting inside: the exit", {0, 0, 0}, {0, 3, 0}, true, {0, 1, 0}},
        {"tangent", {-3, 1, 0}, {3, 1, 0}, false, {}},
        {"short of it", {-3, 0, 0}, {-2, 0, 0}, false, {}},
        {"wholly inside", {0, 0, 0}, {0.1f, 0, 0}, false, {}},
        {"of no length", {-1, 0, 0}, {-1, 0, 0}, false, {}},
        {"beside it", {-3, 2, 0}, {3, 2, 0}, false, {}},
    };
    for (auto const& r : rows) {
        auto const p = physics::segment_sphere_intersection(segment(r.from, r.to), ball);
        ASSERT_EQ(p.has_value(), r.hits) << r.what;
        if (r.hits) {
            expect_near(p.get_value(), r.point, r.what);
        }
    }
}

// One room: surface 0 is the +x wall, the plane x = 2 with y and z from 0
// to 2 and its normal (-1, 0, 0).
class surface_query_test : public ::testing::Test {
protected:
    surface_query_test() {
        level_text level;
        level.rooms = 3;
        level.templates = {"probe none type=actor move=physics collide=1 size=0.1",
                           "ghostly none type=actor move=physics collide=0 size=0.1",
                           "pillar none type=cog move=none collide=1 size=0.2",
                           "mesh none type=cog move=none collide=3 size=0.2"};
        level.things = {"probe 1 1 1 0 0 0 0", "probe 5 1 1 0 0 0 2", "pillar 3 1 1 0 0 0 1",
                        "ghostly 3 1.5 1 0 0 0 1"};
        w.start(level.build());
        w.step();
    }

    physics::physics_presenter& physics() { return w.presenter().get_physics(); }
    // Both ends are passed as a number together with the thing it names, so a and b must be things
    // that exist in the model.
    bool los(int a, int b) {
        auto& m = w.model();
        return w.presenter().has_los({a, m.get_thing(a)}, {b, m.get_thing(b)});
    }

    level_world w;
};

TEST_F(surface_query_test, the_closest_bounded_point_of_a_wall) {
    auto const& wall = w.model().surfaces[0];
    struct row {
        char const* what;
        vec3 centre;
        float radius;
        bool found;
        vec3 point;
    };
    // The wall faces -x, so centres with x below 2 are in front of it. Beside the wall the point
    // is clamped to the polygon: from (1.9, 2.1, 1) the nearest edge point (2, 2, 1) is about 0.14
    // away, and the corner row is about 0.17 away, both within 0.2. The last centre is just 0.1
    // from the plane but lies behind it, so nothing is found.
    std::vector<row> const rows = {
        {"in front of it", {1.9f, 1, 1}, 0.2f, true, {2, 1, 1}},
        {"beside it: the nearest edge point", {1.9f, 2.1f, 1}, 0.2f, true, {2, 2, 1}},
        {"beyond a corner: the corner", {1.9f, -0.1f, -0.1f}, 0.2f, true, {2, 0, 0}},
        {"farther than the radius", {1.5f, 1, 1}, 0.2f, false, {}},
        {"behind it", {2.1f, 1, 1}, 0.2f, false, {}},
    };
    for (auto const& r : rows) {
        auto const p = physics::bounded_closest_point_on_surface(r.centre, *w.level, wall, r.radius);
        ASSERT_EQ(p.has_value(), r.found) << r.what;
        if (r.found) {
            expect_near(p.get_value(), r.point, r.what);
        }
    }
    // The vertices are cleared on a copy, which leaves the wall in the model whole.
    auto empty = wall;
    empty.vertices.clear();
    EXPECT_FALSE(physics::bounded_closest_point_on_surface({1.9f, 1, 1}, *w.level, empty, 0.2f))
        << "a polygon without vertices";
}

TEST_F(surface_query_test, the_segment_query_finds_the_nearest_hit_through_the_sectors_it_crosses) {
    auto const all = [](int) { return true; };
    auto const none = [](int) { return false; };
    auto const others = [](int thing) { return thing != 0; }; // the segments start inside thing 0
    // Accepts surfaces that have no adjoin, so a query with this filter goes on through the
    // openings between rooms.
    auto const solid = [this](int surface) { return w.model().surfaces[static_cast<std::size_t>(surface)].adjoin < 0; };
    struct row {
        char const* what;
        vec3 from;
        vec3 to;
        int sector;
        bool surfaces;
        bool hits;
        int surface;
        int thing;
        vec3 point;
    };
    // The pillar has radius 0.2 around x = 3, so the segment along y = 1 meets it at x = 2.8. With
    // the filter that takes everything, the adjoin at x = 2 is nearer and wins. At y = 0.5 the
    // segment is 0.5 away from the pillar and reaches the far wall at x = 6. At y = 1.25 it passes
    // 0.25 from both the pillar and the ghostly thing, outside either radius. A start sector
    // outside the model's range gives no hit.
    std::vector<row> const rows = {
        {"a solid wall", {1, 1, 1}, {1, 1, -1}, 0, true, true, 2, -1, {1, 1, 0}},
        {"past an adjoin to the sphere behind it", {1, 1, 1}, {3, 1, 1}, 0, true, true, -1, 2, {2.8f, 1, 1}},
        {"the adjoin itself when the filter takes it", {1, 1, 1}, {3, 1, 1}, 0, false, true, 0, -1, {2, 1, 1}},
        {"through two adjoins to the far wall", {1, 0.5f, 1}, {7, 0.5f, 1}, 0, true, true, 12, -1, {6, 0.5f, 1}},
        {"a thing that collides with nothing is not hit", {3, 1.5f, 0.5f}, {3, 1.5f, 1.5f}, 1, true, false, -1, -1, {}},
        {"passing beside the sphere", {2.5f, 1.25f, 1}, {3.5f, 1.25f, 1}, 1, true, false, -1, -1, {}},
        {"grazing the edge of the adjoin and the y = 2 wall", {1, 1, 1}, {3, 3, 1}, 0, true, true, 5, -1, {2, 2, 1}},
        {"starting outside every sector", {1, 1, -1}, {1, 1, 1}, 0, true, true, 2, -1, {1, 1, 0}},
        {"from a sector the level lacks", {1, 1, 1}, {1, 1, -1}, 7, true, false, -1, -1, {}},
        {"from sector -1", {1, 1, 1}, {1, 1, -1}, -1, true, false, -1, -1, {}},
    };
    for (auto const& r : rows) {
        // Both lambdas are converted to the filter type by name, since the two branches of the
        // conditional would otherwise have unrelated types.
        physics::physics_presenter::filter const surfaces = r.surfaces ? physics::physics_presenter::filter(solid)
                                                                      : physics::physics_presenter::filter(all);
        auto const hit = physics().segment_query(segment(r.from, r.to), r.sector, surfaces, others);
        ASSERT_EQ(hit.has_value(), r.hits) << r.what;
        if (!r.hits) {
            continue;
        }
        // A hit names either a surface or a thing; the one that is absent is compared as -1.
        EXPECT_EQ(hit->surface ? hit->surface.get_value() : -1, r.surface) << r.what;
        EXPECT_EQ(hit->thing ? hit->thing.get_value() : -1, r.thing) << r.what;
        expect_near(hit->position, r.point, r.what);
    }
    EXPECT_FALSE(physics().segment_query(segment({1, 1, 1}, {1, 1, -1}), 0, none, none)) << "nothing accepted";
}

TEST_F(surface_query_test, line_of_sight_passes_open_adjoins_and_stops_at_solid_surfaces_and_cogs) {
    auto& boundary = w.model().surfaces[0]; // room 0's +x wall, adjoined to room 1
    auto& far = w.model().surfaces[6];      // room 1's +x wall, adjoined to room 2
    auto& pillar = w.thing(2);
    struct row {
        char const* what;
        std::uint32_t geometry;
        std::uint32_t face_flags;
        float pillar_y;
        int pillar_collide;
        bool seen;
    };
    // The line runs along y = 1 from room 0 to room 2 and so leaves through surfaces 0 and 6,
    // which get the same settings in each row. A pillar of radius 0.2 at y = 0.2 is 0.8 away and
    // clear of the line, while at y = 1 it stands right on it. Face flag 0x2 makes a closed adjoin
    // of geometry 3 transparent to sight.
    std::vector<row> const rows = {
        {"an open adjoin", 4, 0, 0.2f, 1, true},
        {"a closed adjoin (geometry 3)", 3, 0, 0.2f, 1, false},
        {"a translucent one", 3, 0x2, 0.2f, 1, true},
        {"a cog sphere in the way", 4, 0, 1.0f, 1, false},
        {"a cog that collides with nothing", 4, 0, 1.0f, 0, true},
    };
    for (auto const& r : rows) {
        boundary.geometry_mode = r.geometry;
        boundary.face_flags = r.face_flags;
        far.geometry_mode = r.geometry;
        far.face_flags = r.face_flags;
        pillar.position = vec3(3, r.pillar_y, 1);
        pillar.collide = r.pillar_collide;
        w.step();
        EXPECT_EQ(los(0, 1), r.seen) << r.what;
    }
    // Actors do not block, and the looker itself is never in the way.
    pillar.collide = 0;
    w.thing(3).position = vec3(3, 1, 1);
    w.thing(3).collide = 1;
    w.step();
    EXPECT_TRUE(los(0, 1)) << "an actor between them";
    EXPECT_TRUE(los(1, 0)) << "the other way";
    // Thing 1 is the target here, so with nothing in the way the answer depends on the target's
    // own collide value.
    w.thing(1).collide = 0;
    w.step();
    EXPECT_FALSE(los(0, 1)) << "a thing that is neither a sphere nor a mesh is never seen";
}

} // namespace
