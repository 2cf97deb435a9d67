/*
 * Runs the physics step over a row of rooms with simple movers and checks the resulting positions,
 * velocities, contacts, touch events and cog messages. A test starts its world with a list of
 * things, whose order gives their ids, and often overwrites fields such as velocity or type on the
 * live thing before it steps. The shared world records the touches of the latest step and checks
 * after each step that positions and velocities are finite. Some tests also ask the presenter
 * directly which pairs collide or what a segment hits.
 */
#include "game/content/loaders/sample_assets.hpp"
#include "game/world/events/touched_surface.hpp"
#include "game/world/events/touched_thing.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;
using pairs = std::vector<std::pair<int, int>>;
namespace events = tolm::game::world::events;
namespace flags = tolm::flags;

bool finite(vec3 const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A row of rooms with movers of radius 0.1 (move size 0.05): "ball" an actor
// under gravity, "drone" an actor without it, "dart" a weapon, "box" an item
// under gravity, "plate" an actor that does not move at all. Each thing's
// touch events are recorded.
struct moving_world {
    moving_world() {
        // With collide=1 a thing is met as a sphere of its size, while the shelf's collide=3 has
        // things meet the triangles of its model.
        level.templates = {"ball none type=actor move=physics collide=1 size=0.1 movesize=0.05 physflags=0x1",
                           "drone none type=actor move=physics collide=1 size=0.1 movesize=0.05",
                           "dart none type=weapon move=physics collide=1 size=0.02 movesize=0.01",
                           "box none type=item move=physics collide=1 size=0.1 movesize=0.05 physflags=0x1",
                           "plate none type=actor move=none collide=1 size=0.1",
                           "shelf none type=cog move=none collide=3 size=1 model3d=tri.3do"};
        // The shelf is one triangle, (0, 0, 0), (1, 0, 0), (0, 1, 0), facing up.
        w.add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build());
        w.add_file("3do/tri.3do", tolm::test::triangle_model("plain.mat"));
    }

    void start(int rooms, lines things, std::string const& cog = "") {
        level.rooms = rooms;
        level.things = std::move(things);
        if (!cog.empty()) {
            level.cogs = {cog};
        }
        w.start(level.build());
        auto& bus = w.model().ecs.bus;
        // The handlers are added after the level has started, so touches sent during start-up are
        // not recorded. They capture this, so a moving_world must stay where it is once started.
        bus.add_handler<events::touched_surface>(
            [this](events::touched_surface& e) { surfaces.emplace_back(e.thing, e.surface); });
        bus.add_handler<events::touched_thing>(
            [this](events::touched_thing& e) { things_touched.emplace_back(e.thing, e.other); });
    }

    // Steps, checking after each that every thing holds finite values.
    void step(int count) {
        for (int k = 0; k < count; ++k) {
            // Cleared before each step, so after step(n) the lists hold the touches of the last
            // step alone. An empty list means that things are apart now, not that they have not
            // met.
            surfaces.clear();
            things_touched.clear();
            w.step();
            for (auto const& entry : w.model().ecs.get_pool<tolm::game::world::components::thing>()) {
                // A failed ASSERT leaves only this function; the calling test goes on with its own
                // checks.
                ASSERT_TRUE(finite(entry.value.position) && finite(entry.value.vel)) << "thing " << entry.entity;
            }
        }
    }

    tolm::game::world::physics::physics_presenter& physics() { return w.presenter().get_physics(); }

    level_world w;
    level_text level;
    pairs surfaces;
    pairs things_touched;
};

class physics_step_test : public ::testing::Test, public moving_world {};

TEST_F(physics_step_test, a_falling_thing_comes_to_rest_on_the_floor_and_stays) {
    start(1, {"ball 1 1 1.5 0 0 0 0"});
    // Falling 1.4 units at 4 units per second squared takes about 0.84 s, or 53 steps, so after
    // 120 the ball has come to rest.
    step(120);
    EXPECT_NEAR(w.thing(0).position.z(), 0.1f, 0.01f);
    vec3 const rest = w.thing(0).position;
    step(120);
    EXPECT_NEAR(w.thing(0).position.z(), rest.z(), 1e-4f) << "sinks or rises";
    EXPECT_NEAR(w.thing(0).position.x(), 1.0f, 1e-5f);
    EXPECT_NEAR(w.thing(0).position.y(), 1.0f, 1e-5f);
    EXPECT_NEAR(w.thing(0).vel.z(), 0.0f, 1e-5f);
    EXPECT_EQ(surfaces, (pairs{{0, 2}})) << "touches the floor, and only it";
    // Attaching to the floor is the character controller's; physics alone
    // leaves the thing unattached.
    EXPECT_EQ(w.thing(0).attach_flags, 0);
}

TEST_F(physics_step_test, a_sphere_sunk_into_the_floor_is_pushed_out_at_its_depth_rate) {
    start(1, {"drone 1 1 0.09 0 0 0 0"});
    step(1);
    // Centre 0.9 radii from the floor: pushed up at 1 / 0.9 - 1.
    EXPECT_NEAR(w.thing(0).vel.z(), 1.0f / 0.9f - 1.0f, 1e-4f);
    EXPECT_GT(w.thing(0).position.z(), 0.09f);
}

TEST_F(physics_step_test, a_thing_thrown_at_a_wall_stops_at_it_and_slides_along) {
    start(1, {"drone 1.5 0.5 1 0 0 0 0"});
    w.thing(0).vel = vec3(3, 1, 0);
    // The wall is at x = 2, so a centre of radius 0.1 stops at 1.9. The 0.4 units to it take about
    // nine steps at speed 3, and over all 12 steps y grows by 0.192.
    step(12);
    auto const& t = w.thing(0);
    EXPECT_NEAR(t.position.x(), 1.9f, 0.01f) << "stops at the +x wall";
    EXPECT_GT(t.position.y(), 0.5f + 0.1f) << "slides along it";
    // What it sank into the wall in its last sub-step pushes it back out.
    EXPECT_LE(t.vel.x(), 0.0f);
    EXPECT_GT(t.vel.x(), -0.2f);
    EXPECT_FLOAT_EQ(t.vel.y(), 1.0f);
    bool wall = false;
    for (auto const& c : physics().get_contacts()) {
        // A contact may be with something other than a surface, so the value is tested before it
        // is read. Surface 0 is the +x wall, and the normal points from it back into the room.
        if (c.surface && c.surface.get_value() == 0) {
            wall = true;
            EXPECT_NEAR(c.normal.x(), -1.0f, 1e-4f);
            EXPECT_NEAR(c.position.x(), 2.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(wall) << "the last sub-step's contacts hold the wall";
    EXPECT_EQ(surfaces, (pairs{{0, 0}}));
}

TEST_F(physics_step_test, a_thing_moving_through_an_adjoin_changes_sector_with_its_messages) {
    w.add_cog("rooms.cog", tracing_cog({"entered", "exited", "crossed"},
                                       "sector a linkid=10 mask=0x4\nsector b linkid=11 mask=0x4\n"
                                       "surface f linkid=20 mask=0x4\n"));
    start(2, {"drone 1.5 1 1 0 0 0 0"}, "rooms.cog 0 1 0");
    w.thing(0).vel = vec3(2, 0, 0);
    step(30);
    EXPECT_EQ(w.thing(0).sector, 1);
    EXPECT_GT(w.thing(0).position.x(), 2.2f) << "passes the adjoin";
    // The order matters: the surface is crossed first, then the old sector is left, then the new
    // one is entered. The link ids show which of the cog's symbols each message came through.
    EXPECT_EQ(w.trace_lines(), (lines{"crossed to 0 from surface 0 by thing 0 link 20",
                                      "exited to 0 from sector 0 by thing 0 link 10",
                                      "entered to 0 from sector 1 by thing 0 link 11"}));
}

TEST_F(physics_step_test, adjoin_flags_decide_who_passes) {
    start(2, {"drone 1 1 1 0 0 0 0", "dart 1 1 1 0 0 0 0"});
    struct row {
        std::uint32_t flags;
        flags::thing_type type;
        bool collides;
    };
    // Compared with 0x7, which lets actor and player through, 0x5 lacks 0x2 and stops the actor
    // and the weapon. Adding 0x8 stops the actor but not the player, adding 0x10 stops the player
    // but not the actor, and with both added a weapon still passes.
    std::vector<row> const rows = {
        {0x7, flags::thing_type::actor, false},   {0x7, flags::thing_type::player, false},
        {0x5, flags::thing_type::actor, true},    {0x5, flags::thing_type::weapon, true},
        {0xf, flags::thing_type::actor, true},    {0xf, flags::thing_type::player, false},
        {0x17, flags::thing_type::player, true},  {0x17, flags::thing_type::actor, false},
        {0x1f, flags::thing_type::weapon, false},
    };
    for (auto const& r : rows) {
        w.model().adjoins[0].flags = r.flags;
        w.thing(0).type = r.type;
        EXPECT_EQ(physics().surface_needs_collision_response(0, 0), r.collides)
            << std::hex << r.flags << " type " << static_cast<int>(r.type);
    }
    EXPECT_TRUE(physics().surface_needs_collision_response(0, 2)) << "a solid surface";
}

TEST_F(physics_step_test, things_collide_by_type) {
    start(1, {"drone 1 1 1 0 0 0 0", "drone 1.5 1 1 0 0 0 0"});
    using flags::thing_type;
    struct row {
        thing_type mover;
        thing_type other;
        bool collides;
    };
    std::vector<row> const rows = {
        {thing_type::actor, thing_type::player, true},  {thing_type::player, thing_type::cog, true},
        {thing_type::debris, thing_type::actor, true},  {thing_type::cog, thing_type::debris, true},
        {thing_type::actor, thing_type::item, false},   {thing_type::corpse, thing_type::debris, true},
        {thing_type::corpse, thing_type::actor, false}, {thing_type::weapon, thing_type::actor, false},
        {thing_type::item, thing_type::player, false},  {thing_type::ghost, thing_type::cog, false},
    };
    for (auto const& r : rows) {
        // The types are rewritten on two live things and asked about without a step, so one level
        // serves all rows.
        w.thing(0).type = r.mover;
        w.thing(1).type = r.other;
        EXPECT_EQ(physics().thing_needs_collision_response(0, 1), r.collides)
            << static_cast<int>(r.mover) << " into " << static_cast<int>(r.other);
    }
    EXPECT_FALSE(physics().thing_needs_collision_response(0, 42)) << "an id that names no thing";
}

TEST_F(physics_step_test, a_sphere_moving_into_another_stops_at_it_and_both_hear_the_touch) {
    start(1, {"drone 0.5 1 1 0 0 0 0", "plate 1 1 1 0 0 0 0"});
    w.thing(0).vel = vec3(1, 0, 0);
    // The centres are 0.5 apart and the radii add up to 0.2, so the drone meets the plate after
    // 0.3 units, about 19 steps. The plate has move=none and stays where it is.
    step(30);
    EXPECT_NEAR(w.thing(0).position.x(), 0.8f, 0.01f) << "stops one sum of radii away";
    EXPECT_FLOAT_EQ(w.thing(0).vel.x(), 0.0f);
    EXPECT_EQ(w.thing(1).position, vec3(1, 1, 1));
    EXPECT_EQ(things_touched, (pairs{{0, 1}, {1, 0}})) << "every step while they touch";
    // Moving away, they part.
    w.thing(0).vel = vec3(-1, 0, 0);
    step(10);
    EXPECT_LT(w.thing(0).position.x(), 0.7f);
    EXPECT_TRUE(things_touched.empty());
}

TEST_F(physics_step_test, two_things_at_one_point_part_without_a_non_number) {
    // With both centres at one point there is no direction to part them in, and normalising the
    // zero offset would give a non-number. A touch is reported from both sides, so the number of
    // events must be even.
    start(1, {"drone 1 1 1 0 0 0 0", "drone 1 1 1 0 0 0 0"});
    w.thing(0).vel = vec3(0, 0.5f, 0);
    step(10);
    EXPECT_TRUE(finite(w.thing(0).position));
    EXPECT_EQ(things_touched.size() % 2, 0u);
}

TEST_F(physics_step_test, a_thing_lands_on_a_mesh_placed_by_its_owner) {
    struct row {
        char const* what;
        float yaw;
        float x;
        bool lands;
    };
    for (auto const& r : std::vector<row>{{"on the shelf", 0, 0.8f, true},
                                          {"beside the shelf", 0, 0.3f, false},
                                          {"on the shelf turned toward it", 90, 0.3f, true}}) {
        moving_world fresh;
        // The shelf at (0.5, 0.5, 1); turned by 90 degrees of yaw it spans
        // x from -0.5 to 0.5 instead of 0.5 to 1.5.
        fresh.start(1, {"shelf 0.5 0.5 1 0 " + std::to_string(r.yaw) + " 0 0", "ball 0 0.8 1.5 0 0 0 0"});
        // Relative to the shelf, x = 0.8 is the point (0.3, 0.3), inside the triangle because 0.3
        // + 0.3 < 1, and x = 0.3 is (-0.2, 0.3), outside it. After the quarter turn the corners
        // are (0, 0), (0, 1) and (-1, 0), and that second point lies inside.
        fresh.w.thing(1).position = vec3(r.x, 0.8f, 1.5f);
        fresh.step(60);
        auto const& ball = fresh.w.thing(1);
        if (r.lands) {
            EXPECT_NEAR(ball.position.z(), 1.1f, 0.01f) << r.what;
            EXPECT_EQ(fresh.things_touched, (pairs{{0, 1}, {1, 0}})) << r.what;
        } else {
            EXPECT_NEAR(ball.position.z(), 0.1f, 0.01f) << r.what << ": falls to the floor";
        }
        // The first filter refuses every surface and the second accepts only thing 0, so the ball
        // resting on the shelf cannot be what is hit. The segment runs straight down through the
        // shelf's height of 1.
        auto const hit = fresh.physics().segment_query(
            {vec3(r.x, 0.8f, 1.9f), vec3(r.x, 0.8f, 0.5f)}, 0, [](int) { return false; },
            [](int thing) { return thing == 0; });
        ASSERT_EQ(hit.has_value(), r.lands) << r.what;
        if (hit) {
            EXPECT_NEAR(hit->position.z(), 1.0f, 1e-4f) << r.what;
            EXPECT_NEAR(hit->normal.z(), 1.0f, 1e-4f) << r.what;
            EXPECT_EQ(hit->thing.get_value(), 0) << r.what;
        }
    }
}

TEST_F(physics_step_test, a_mesh_is_met_where_its_key_poses_it) {
    // A key that holds the shelf's one node half a unit up.
    w.add_file("3do/key/lift.key", "SECTION: HEADER\nFLAGS 0\nTYPE 0\nFRAMES 10\nFPS 10\nJOINTS 1\n"
                                   "SECTION: KEYFRAME NODES\nNODES 1\nNODE 0\nMESH NAME triangle\n"
                                   "ENTRIES 1\n0: 0 0 0 0 0.5 0 0 0 0 0 0 0 0 0\n");
    w.add_cog("lift.cog", "symbols\nthing shelf\nkeyframe lift=lift.key local\nmessage startup\nend\n"
                          "code\nstartup: playkey(shelf, lift, 1, 0); return;\nend\n");
    start(1, {"shelf 0.5 0.5 1 0 0 0 0", "ball 0.8 0.8 1.9 0 0 0 0"}, "lift.cog 0");
    step(60);
    EXPECT_NEAR(w.thing(1).position.z(), 1.6f, 0.01f);
    // The segment crosses both 1.5 and 1.0, the mesh's height with and without the key, so the
    // height of the hit shows which pose was used.
    auto const hit = physics().segment_query({vec3(0.8f, 0.8f, 1.55f), vec3(0.8f, 0.8f, 0.5f)}, 0,
                                             [](int) { return false; }, [](int thing) { return thing == 0; });
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.z(), 1.5f, 1e-4f);
}

TEST_F(physics_step_test, a_weapon_stops_at_its_first_contact_and_keeps_its_velocity) {
    // The first dart already reaches into the wall, as 1.99 + 0.02 > 2, and the second starts 0.05
    // from the plate's centre, so both have their contact in the very first step.
    start(1, {"dart 1.99 1 1 0 0 0 0", "dart 1 1 1 0 0 0 0", "plate 1.05 1 1 0 0 0 0"});
    w.thing(0).vel = vec3(5, 0, 0);
    w.thing(1).vel = vec3(0.5f, 0, 0);
    // The darts are seen as the touches leave them: the weapon controller
    // removes a dart that hit something at the end of the step.
    vec3 wall_dart_position, wall_dart_vel, other_dart_position;
    // A wall touch raises no touched_thing, so it is the second dart's meeting with the plate that
    // lets this handler read both darts. It writes to locals of the test, so no step may run once
    // they are gone.
    w.model().ecs.bus.add_handler<events::touched_thing>([&](events::touched_thing&) {
        other_dart_position = w.thing(1).position;
        wall_dart_position = w.thing(0).position;
        wall_dart_vel = w.thing(0).vel;
    });
    step(1);
    EXPECT_EQ(wall_dart_position, vec3(1.99f, 1, 1)) << "against the wall it does not move";
    EXPECT_EQ(wall_dart_vel, vec3(5, 0, 0));
    EXPECT_EQ(surfaces, (pairs{{0, 0}}));
    // The second dart passes through the actor, colliding with nothing,
    // but the pair still touches.
    EXPECT_GT(other_dart_position.x(), 1.0f);
    EXPECT_EQ(things_touched, (pairs{{1, 2}, {2, 1}}));
}

TEST_F(physics_step_test, rotational_thrust_and_angular_velocity_turn_a_thing_on_its_own_axes) {
    start(1, {"plate 1 1 1 0 90 0 0", "plate 1.5 1 1 0 90 0 0"});
    for (int id = 0; id < 2; ++id) {
        w.thing(id).angvel = vec3(10, 0, 0);
        w.thing(id).rotthrust = vec3(0, 50, 0);
    }
    // Thing 0 alone gets this flag, and it alone takes up the thrust: 50 * 0.016 = 0.8 is added to
    // its y. Thing 1 has the same thrust and keeps its angular velocity.
    w.thing(0).physflags = 0x1000;
    w.thing(0).move = tolm::flags::move_type::physics;
    w.thing(1).move = tolm::flags::move_type::physics;
    auto const start_orient = w.thing(0).orient;
    step(1);
    float const f = 0.016f;
    struct row {
        int id;
        vec3 angvel;
    };
    for (auto const& r : {row{0, vec3(10, 50 * f, 0)}, row{1, vec3(10, 0, 0)}}) {
        auto const& t = w.thing(r.id);
        EXPECT_NEAR(t.angvel.x(), r.angvel.x(), 1e-5f) << r.id;
        EXPECT_NEAR(t.angvel.y(), r.angvel.y(), 1e-5f) << r.id;
        // The increment turns about the thing's own axes: on the right.
        auto const expected = start_orient * tolm::math::make_euler(r.angvel * f);
        EXPECT_NEAR(t.orient.w, expected.w, 1e-5f) << r.id;
        EXPECT_NEAR(t.orient.x, expected.x, 1e-5f) << r.id;
        EXPECT_NEAR(t.orient.y, expected.y, 1e-5f) << r.id;
        EXPECT_NEAR(t.orient.z, expected.z, 1e-5f) << r.id;
    }
}

TEST_F(physics_step_test, only_some_types_move_and_an_item_only_gathers_speed) {
    start(1, {"box 1 1 1 0 0 0 0"});
    step(10);
    EXPECT_EQ(w.thing(0).position, vec3(1, 1, 1));
    // Ten steps are 0.16 s, so gravity of 4 alone gives -0.64, although the position has not
    // changed.
    EXPECT_NEAR(w.thing(0).vel.z(), -4.0f * 0.16f, 1e-4f);
}

TEST_F(physics_step_test, a_pusher_that_cannot_push_is_blocked_and_hears_it) {
    w.add_cog("door.cog", tracing_cog({"blocked"}, "thing door linkid=7\n"));
    // The drone rests against the +x wall; the pusher moves into it.
    start(1, {"drone 1.91 1 1 0 0 0 0", "drone 1.72 1 1 0 0 0 0"}, "door.cog 1");
    auto& pusher = w.thing(1);
    pusher.vel = vec3(1, 0, 0);
    // Set by hand, with no frames behind it; the velocity does the moving. The centres are 0.19
    // apart, less than the 0.2 of both radii, so the two overlap from the start.
    pusher.is_moving_to_frame = true;
    step(1);
    EXPECT_TRUE(w.thing(1).is_blocked);
    EXPECT_EQ(w.trace_lines(), (lines{"blocked to 0 from thing 1 by none -1 link 7"}));
    EXPECT_NEAR(w.thing(0).position.x(), 1.91f, 1e-3f) << "the pushed thing does not give way";
}

TEST_F(physics_step_test, an_attached_thing_follows_its_host_without_turning) {
    start(1, {"plate 1 1 1 0 0 0 0", "plate 1 1.5 1 0 0 0 0"});
    w.presenter().attach_thing_to_thing(1, 0);
    // The host moves by 0.25 along x and also turns by 90 degrees. The rider takes only the shift:
    // turned about the host as well, its offset (0, 0.5, 0) would have put it at (0.75, 1, 1).
    w.thing(0).position = vec3(1.25f, 1, 1);
    w.thing(0).orient = tolm::math::make_euler(vec3(0, 90, 0));
    step(1);
    EXPECT_EQ(w.thing(1).position, vec3(1.25f, 1.5f, 1));
    EXPECT_EQ(w.thing(1).orient, tolm::math::quaternion<float>());
    step(1);
    EXPECT_EQ(w.thing(1).position, vec3(1.25f, 1.5f, 1)) << "a host at rest carries nothing";
    // A destroyed host ends the attachment.
    w.presenter().destroy_thing(0);
    step(2);
    EXPECT_EQ(w.thing(1).attach_flags, 0);
}

TEST_F(physics_step_test, steps_end_and_stay_finite_whatever_the_numbers) {
    start(1, {"drone 1 1 1 0 0 0 0"});
    struct row {
        char const* what;
        vec3 vel;
        float movesize;
        float size;
    };
    float const inf = std::numeric_limits<float>::infinity();
    // 3e38 still fits a float, whose largest value is about 3.4e38, but its square does not, so a
    // length computed from the sum of squares overflows.
    std::vector<row> const rows = {
        {"a huge speed", {1e30f, 0, 0}, 0.05f, 0.1f},
        {"a speed just short of overflow", {3e38f, 3e38f, 0}, 0.05f, 0.1f},
        {"a move size of 0", {1, 0, 0}, 0.0f, 0.1f},
        {"a negative move size", {1, 0, 0}, -1.0f, 0.1f},
        {"a move size not a number", {1, 0, 0}, std::nanf(""), 0.1f},
        {"an infinite velocity", {inf, 0, 0}, 0.05f, 0.1f},
        {"a velocity not a number", {std::nanf(""), 0, 0}, 0.05f, 0.1f},
        {"a size not a number", {1, 0, 0}, 0.05f, std::nanf("")},
        {"a size of 0", {1, 0, 0}, 0.05f, 0.0f},
    };
    for (auto const& r : rows) {
        auto& t = w.thing(0);
        // One drone serves all rows, so the fields a former row may have changed are set afresh. A
        // step that did not end would hang the test here and not fail a check.
        t.position = vec3(1, 1, 1);
        t.sector = 0;
        t.vel = r.vel;
        t.movesize = r.movesize;
        t.size = r.size;
        step(3);
        EXPECT_TRUE(finite(w.thing(0).position)) << r.what;
        EXPECT_TRUE(finite(w.thing(0).vel)) << r.what;
    }
}

TEST_F(physics_step_test, the_start_up_step_of_no_time_adds_no_velocity_to_attached_things) {
    start(1, {"plate 1 1 1 0 0 0 0", "drone 1 1.5 1 0 0 0 0"});
    auto& rider = w.thing(1);
    rider.attach_flags = 0x2;
    rider.attached_thing = 0;
    rider.attached_thing_position = vec3(1, 1, 1);
    w.thing(0).position = vec3(1.5f, 1, 1);
    // The host is 0.5 away from the position the rider has stored, and the update spans no time,
    // so dividing that shift by the time to get a velocity would give infinity. This call bypasses
    // step(), so the finite checks are made by hand.
    physics().update(tolm::utility::time());
    EXPECT_TRUE(finite(w.thing(1).vel));
    EXPECT_TRUE(finite(w.thing(1).position));
}

TEST_F(physics_step_test, things_created_and_destroyed_by_messages_during_a_step_are_safe) {
    // Every entered message creates a ball and destroys the thing that
    // entered; the pool changes while physics walks it.
    w.add_cog("churn.cog", "symbols\nsector s\ntemplate ball=ball local\nmessage entered\nend\ncode\nentered:\n"
                           "    creatething(ball, getsourceref());\n    destroything(getsourceref());\n"
                           "    return;\nend\n");
    start(2, {"drone 1.8 1 1 0 0 0 0", "drone 1.8 0.5 1 0 0 0 0", "drone 1.8 1.5 1 0 0 0 0"},
          "churn.cog 1");
    for (int id = 0; id < 3; ++id) {
        w.thing(id).vel = vec3(3, 0, 0);
    }
    step(10);
    // Three drones are destroyed and three balls created, which leaves three things. The drones
    // start 0.2 short of the adjoin and cover 0.048 a step, so ten steps take them all across.
    EXPECT_EQ(w.model().ecs.get_pool<tolm::game::world::components::thing>().size(), 3u);
}

} // namespace
