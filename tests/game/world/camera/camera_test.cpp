/*
 * Checks where the two cameras place the view: camera 0 at the eye of its focus thing, camera 1
 * behind and above it. Tests start a small level, change the player or the camera through the
 * presenter, step the world, and then compare the computed state in the camera model. Later tests
 * add what lies on top of the placement: shakes, the waggle of the view model, script verbs, and
 * keys played on the view model. Bad camera numbers, a destroyed focus and a level without a
 * player must leave a defined state.
 */
#include "game/world/camera/camera_model.hpp"
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/keys/key_assets.hpp"
#include "game/world/keys/key_model.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using vec3 = tolm::math::vector<3, float>;
using lines = std::vector<std::string>;

// Compares each component by itself and not the distance. The bounds are inclusive, so a tolerance
// of 0 asks for exact equality.
void expect_near(vec3 const& a, vec3 const& b, std::string const& what, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x(), b.x(), tolerance) << what;
    EXPECT_NEAR(a.y(), b.y(), tolerance) << what;
    EXPECT_NEAR(a.z(), b.z(), tolerance) << what;
}

bool finite(vec3 const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Two rooms (x from 0 to 2 and 2 to 4) and a player that stands still, its
// eye 0.05 above its position; "pillar" stops the camera, "guard" (an
// actor) does not.
class camera_test : public ::testing::Test {
protected:
    // The player is made as a new thing after those in the level text, so its id is one more than
    // the number of extra things: 1 with none, 2 with one guard. Rooms, templates and things are
    // overwritten here, while other settings such as level.cogs are kept if set before the call.
    void start(std::string const& player, lines extra = {}) {
        level.rooms = 2;
        level.templates = {"walker none type=player move=none collide=1 size=0.05 eyeoffset=(0/0/0.05)",
                           "pillar none type=cog move=none collide=1 size=0.05",
                           "guard none type=actor move=none collide=1 size=0.05"};
        // The extra things come first, so that their ids start at 0.
        level.things = std::move(extra);
        level.things.push_back(player);
        w.start(level.build());
    }

    tolm::game::world::camera::camera_presenter& camera() { return w.presenter().get_camera(); }
    tolm::game::world::camera::camera_model& cameras() { return w.model().camera_model; }
    tolm::game::world::camera::current_camera_state const& view() { return cameras().current; }
    int player() { return w.model().local_player; }

    level_world w;
    level_text level;
};

TEST_F(camera_test, first_person_sits_at_the_eye_turned_by_orientation_and_head_pitch) {
    start("walker 1 1 1 0 90 0 0");
    ASSERT_EQ(player(), 1);
    // Set up by the start: both cameras follow the player, the first one hides
    // it and draws the view model.
    EXPECT_EQ(camera().get_primary_focus(0), player());
    EXPECT_EQ(camera().get_primary_focus(1), player());
    expect_near(view().position, vec3(1, 1, 1.05f), "eye");
    expect_near(view().look, vec3(-1, 0, 0), "yaw 90 looks along -x");
    expect_near(view().up, vec3(0, 0, 1), "up");
    EXPECT_EQ(view().sector, 0);
    EXPECT_EQ(view().hidden_thing, player());
    EXPECT_TRUE(view().draw_pov_model);

    // Head pitch turns the eye offset and the view, after the body's yaw.
    w.thing(player()).eyeoffset = vec3(0, 0.1f, 0);
    w.thing(player()).headpitch = 90.0f;
    w.step();
    expect_near(view().position, vec3(1, 1, 1.1f), "eye pitched up");
    expect_near(view().look, vec3(0, 0, 1), "looks up");
    expect_near(view().up, vec3(1, 0, 0), "up tips back");
}

// Cycling goes from camera 0 to 1 and back to 0, and returns the new number. The view is read
// after a step, which is what recomputes it.
TEST_F(camera_test, the_external_camera_stops_short_of_a_wall_and_passes_adjoins) {
    // Facing +y at 0.1 from the y = 0 wall: the wanted view, 0.2 behind and
    // 0.05 above the eye, lies beyond the wall.
    start("walker 1 0.1 1 0 0 0 0");
    EXPECT_EQ(camera().cycle_camera(), 1);
    w.step();
    vec3 const p(1, 0.1f, 1);
    vec3 const wall(1, 0, 1.05f);  // where the segment to (1, -0.1, 1.1) meets y = 0
    // Unit vector from the hit point back to the player's position, where the segment starts; it
    // does not start at the eye. The direction is about (0, 0.894, -0.447), so the view ends near
    // (1, 0.018, 1.041).
    vec3 const back = (p - wall) / tolm::math::length(p - wall);
    expect_near(view().position, wall + back * 0.02f, "0.02 short of the wall toward the player");
    EXPECT_EQ(view().sector, 0);
    EXPECT_EQ(view().hidden_thing, -1);
    EXPECT_FALSE(view().draw_pov_model);
    // Pulling the camera in moves its position but does not turn it.
    expect_near(view().look, vec3(0, 1, 0), "looks where the player does");

    // Facing -x next to the open adjoin at x = 2: the view lands behind in room 1.
    w.thing(player()).position = vec3(1.9f, 1, 1);
    // A turn of 90 degrees about z, from the cosine and sine of the half angle, 45 degrees. Behind
    // the player is now +x, so the view goes to 1.9 + 0.2 = 2.1, past the adjoin at 2, and its
    // sector must change with it.
    w.thing(player()).orient = tolm::math::quaternion<float>(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f));
    w.step();
    expect_near(view().position, vec3(2.1f, 1, 1.1f), "no pull-in at an adjoin");
    EXPECT_EQ(view().sector, 1);

    EXPECT_EQ(camera().cycle_camera(), 0);
    w.step();
    EXPECT_EQ(view().hidden_thing, player());
    EXPECT_EQ(view().sector, 0);
}

// Both rows use the same places and size and differ in the type of the blocker, so the type alone
// decides the outcome. Each row builds its own level, leaving the fixture's unused.
TEST_F(camera_test, only_cog_things_between_the_player_and_the_view_stop_it) {
    struct row {
        std::string blocker;
        bool stops;
    };
    for (auto const& r : {row{"pillar", true}, row{"guard", false}}) {
        SCOPED_TRACE(r.blocker);
        level_world fresh;
        level_text text;
        text.rooms = 1;
        text.templates = {"walker none type=player move=none collide=1 size=0.05",
                          r.blocker == "pillar" ? "pillar none type=cog move=none collide=1 size=0.05"
                                                : "pillar none type=actor move=none collide=1 size=0.05"};
        // The wanted view is 0.2 behind at (1, 0.8, 1.05); the blocker stands
        // at 0.1 behind.
        text.things = {"walker 1 1 1 0 0 0 0", "pillar 1 0.9 1.02 0 0 0 0"};
        fresh.start(text.build());
        fresh.presenter().get_camera().set_current_camera(1);
        fresh.step();
        auto const& v = fresh.model().camera_model.current;
        if (r.stops) {
            // A stopped view must lie between the blocker's centre and the player; the exact
            // distance is left open.
            EXPECT_GT(v.position.y(), 0.9f);
            EXPECT_LT(v.position.y(), 1.0f);
        } else {
            expect_near(v.position, vec3(1, 0.8f, 1.05f), "passes an actor");
        }
    }
}

TEST_F(camera_test, camera_numbers_and_models_that_name_nothing_are_refused) {
    start("walker 1 1 1 0 0 0 0");
    camera().set_current_camera(1);
    EXPECT_EQ(camera().get_current_camera(), 1);
    // One below the range, the first number past the two cameras, and one far outside. Setting
    // either the current camera or a focus with these must change nothing, which the checks after
    // the loop confirm for the valid cameras.
    for (int const bad : {-1, 2, 1 << 30}) {
        camera().set_current_camera(bad);
        camera().set_camera_focus(bad, 0);
        EXPECT_EQ(camera().get_primary_focus(bad), -1);
    }
    EXPECT_EQ(camera().get_current_camera(), 1);
    EXPECT_EQ(camera().get_primary_focus(0), player());
    // The state flags are stored apart from the camera number, so setting them leaves camera 1
    // current.
    camera().set_camera_state_flags(0x55);
    EXPECT_EQ(camera().get_camera_state_flags(), 0x55);
    EXPECT_EQ(camera().get_current_camera(), 1);

    // A model id of no model keeps the model; -1 clears it.
    camera().jk_set_pov_model(-1, 12345);
    EXPECT_EQ(cameras().pov_model, nullptr);
    camera().jk_set_pov_model(-1, -1);
    EXPECT_EQ(cameras().pov_model, nullptr);
    // The view model has its own key mix even while no model is set.
    EXPECT_GE(cameras().pov_key_mix, 0);
    EXPECT_EQ(camera().jk_play_pov_key(-1, 12345, 0, 0), -1) << "no such animation";
    // Nothing is checked after this call: stopping a key that does not exist just has to return.
    camera().jk_stop_pov_key(-1, 12345, 0.0f);
}

// Hiding follows the focus and not the player, so the guard is hidden while camera 0 looks from
// it. Once it is destroyed the position stays, but the hidden thing goes back to -1.
TEST_F(camera_test, a_focus_that_is_destroyed_or_missing_keeps_the_last_view) {
    start("walker 1 1 1 0 0 0 0", {"guard 1.5 1 1 0 0 0 0"});
    ASSERT_EQ(player(), 2);
    camera().set_camera_focus(0, 0);  // the guard
    w.step();
    expect_near(view().position, vec3(1.5f, 1, 1), "follows the guard");
    EXPECT_EQ(view().hidden_thing, 0);
    w.presenter().destroy_thing(0);
    w.step(2);
    expect_near(view().position, vec3(1.5f, 1, 1), "stays where it was");
    EXPECT_EQ(view().hidden_thing, -1);
    EXPECT_TRUE(finite(view().look));

    // A level without a player: the cameras follow -1 and the view is defined.
    level_world empty;
    level_text text;
    text.templates = {"guard none type=actor move=none collide=1 size=0.05"};
    text.things = {"guard 1 1 1 0 0 0 0"};
    empty.start(text.build());
    empty.step(2);
    auto const& v = empty.model().camera_model.current;
    EXPECT_EQ(empty.presenter().get_camera().get_primary_focus(0), -1);
    EXPECT_EQ(v.hidden_thing, -1);
    // No view computed: the look stays zero, for the level view to see from
    // the focus thing instead.
    expect_near(v.look, vec3(), "look");
    expect_near(v.pov_model_offset, vec3(), "no waggle");
}

// A shake shrinks by its rate times the step of 0.016 seconds: 0.3125 takes 0.005 from the
// position and 125 takes 2 degrees from the angle. Both cameras decay, whichever is current.
TEST_F(camera_test, shakes_turn_and_move_the_view_and_die_away_linearly_on_both_cameras) {
    start("walker 1 1 1 0 0 0 0");
    camera().set_current_camera(1);
    cameras().cameras[1].angle_shake = vec3(0, 0, 3);
    cameras().cameras[1].angle_shake_rate = 62.5f;  // 1 degree a 16 ms step
    // The pov shake goes to camera 0 although camera 1 is current, which the check on camera 1
    // below confirms.
    camera().set_pov_shake(vec3(0, 0.008f, 0), vec3(10, 0, 0), 0.3125f, 125.0f);
    auto const& first = cameras().cameras[0];
    expect_near(cameras().cameras[1].position_shake, vec3(), "the external camera keeps its own");
    w.step();
    expect_near(first.angle_shake, vec3(8, 0, 0), "2 degrees a step");
    expect_near(first.position_shake, vec3(0, 0.003f, 0), "0.005 a step");
    expect_near(cameras().cameras[1].angle_shake, vec3(0, 0, 2), "the current one too");
    w.step();
    // The 0.003 left is less than the 0.005 a step takes, so it must stop at zero and not swing to
    // -0.002.
    expect_near(first.position_shake, vec3(), "shorter than a step: exactly zero", 0.0f);

    // The shake turns the view before it decays: a pitch of 6 degrees.
    camera().set_current_camera(0);
    // Two steps have brought the angle from 10 to 6. This step shows the 6 and then lowers it;
    // decaying first would show 4.
    w.step();
    float const pitch = 6.0f * 0.017453292f;
    expect_near(view().look, vec3(0, std::cos(pitch), std::sin(pitch)), "pitched by the shake", 1e-4f);

    // A negative rate holds the shake rather than growing it.
    camera().set_pov_shake(vec3(0, 0.01f, 0), vec3(), -1.0f, 0.0f);
    w.step(3);
    expect_near(first.position_shake, vec3(0, 0.01f, 0), "held");
}

// The phase advances with the fraction of the maximum speed, and that fraction also scales the
// target. The offset then closes a tenth of the gap each step instead of jumping to the target.
TEST_F(camera_test, the_waggle_follows_the_players_speed_and_settles_when_still) {
    start("walker 1 1 1 0 0 0 0");
    camera().jk_set_waggle(-1, vec3(1, 2, 3), 600.0f);
    auto& player_thing = w.thing(player());
    player_thing.maxvel = 2.0f;
    player_thing.vel = vec3(1, 0, 0);  // half the maximum
    w.step();
    // 0.016 * 0.5 * 600 / 60 = 0.08. The x and z parts swing at twice this phase and y at once, so
    // the target is about (-0.278, 0.142, -1.481) and the first offset a tenth of that.
    float const t = 0.016f * 0.5f * 600.0f * 0.016666668f;
    EXPECT_NEAR(cameras().waggle_time, t, 1e-6f);
    vec3 const target(1 * -std::cos(2 * t) * 0.5625f * 0.5f, 2 * std::sin(t) * 1.7777778f * 0.5f,
                      3 * -std::cos(2 * t) * 0.5f);
    vec3 const after = target * 0.1f;
    expect_near(view().pov_model_offset, after, "a tenth of the way to the target");

    player_thing.vel = vec3();
    w.step();
    EXPECT_NEAR(cameras().waggle_time, t, 1e-6f) << "the phase stops";
    // At rest the target is zero, so closing a tenth of the gap leaves 0.9 of the offset.
    expect_near(view().pov_model_offset, after * 0.9f, "shrinks by 0.9");

    // A maximum speed of 0 gives no fraction and no non-number.
    player_thing.maxvel = 0.0f;
    player_thing.vel = vec3(1, 0, 0);
    w.step();
    EXPECT_TRUE(finite(view().pov_model_offset));
    EXPECT_TRUE(std::isfinite(cameras().waggle_time));
}

TEST_F(camera_test, scripts_reach_the_camera_through_its_verbs) {
    // The startup message runs within start, so the cog and level.cogs must be in place before it.
    // Results come back as printed lines.
    w.add_cog("cam.cog", "symbols\nmessage startup\nend\ncode\nstartup:\n"
                         "    setcurrentcamera(1);\n    printint(getcurrentcamera());\n"
                         "    cyclecamera();\n    printint(getcurrentcamera());\n"
                         "    setcamerafocus(1, 0);\n    printint(getprimaryfocus(1));\n"
                         "    printint(getprimaryfocus(7));\n"
                         "    setcamerastateflags(6);\n    printint(getcamerastateflags());\n"
                         "    setpovshake('0 0 0', '5 0 0', 1, 1);\n"
                         "    jksetwaggle(0, '1 1 1', 2);\n"
                         "    return;\nend\n");
    level.cogs = {"cam.cog"};
    start("walker 1 1 1 0 0 0 0");
    // In order: camera 1 after the set, 0 after the cycle, thing 0 as the new focus of camera 1,
    // -1 for camera 7, which does not exist, and the flags.
    EXPECT_EQ(w.lines(), (lines{"1", "0", "0", "-1", "6"}));
    // At a rate of 1 a step removes 0.016 degrees, so the tolerance of 0.1 leaves room for a few
    // steps having run already.
    EXPECT_NEAR(cameras().cameras[0].angle_shake.x(), 5.0f, 0.1f);
    expect_near(cameras().waggle, vec3(1, 1, 1), "waggle");
    EXPECT_EQ(cameras().waggle_speed, 2.0f);
}

TEST_F(camera_test, the_view_models_keys_play_on_its_own_mix_and_a_new_model_stops_them) {
    // The script sets the model before it plays the key, because changing the model stops the keys
    // playing on it. The key's id is printed so that the test can look it up.
    w.add_file("3do/key/turn.key", tolm::game::testing::turning_key)
        .add_file("3do/five.3do", tolm::game::testing::five_node_model)
        .add_cog("pov.cog", "symbols\nmessage startup\nkeyframe spin=turn.key local\n"
                            "model hands=five.3do local\nend\ncode\nstartup:\n"
                            "    jksetpovmodel(0, hands);\n    printint(jkplaypovkey(0, spin, 1, 0));\n"
                            "    return;\nend\n");
    level.cogs = {"pov.cog"};
    start("walker 1 1 1 0 0 0 0");
    ASSERT_NE(cameras().pov_model, nullptr);
    ASSERT_EQ(w.lines().size(), 1u);
    int const key = std::stoi(w.lines()[0]);
    auto const* state = w.model().key_model.find_key(key);
    ASSERT_NE(state, nullptr);
    // The key runs on the view model's own mix, not on that of the thing.
    EXPECT_EQ(state->mix, cameras().pov_key_mix);

    camera().jk_set_pov_model(-1, -1);
    EXPECT_EQ(cameras().pov_model, nullptr);
    EXPECT_EQ(w.model().key_model.find_key(key), nullptr) << "stopped with the model";
}

} // namespace
