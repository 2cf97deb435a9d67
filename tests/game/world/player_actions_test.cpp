/*
 * Tests what the player's actions do to the level: activating and attacking what is in front,
 * moving, turning, crouching and respawning. The fixture builds a level with a linked door and
 * linked crates whose cogs record the messages they get. A test places the player with a known
 * heading, calls an action on the presenter, and compares the printed lines, the recorded messages
 * or the player's fields. Activation and attack look along the view, so the player has to be
 * placed and a step run before them; the movement actions write to the player at once.
 */
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using vec3 = tolm::math::vector<3, float>;
using quat = tolm::math::quaternion<float>;
using lines = std::vector<std::string>;

void expect_near(vec3 const& a, vec3 const& b, std::string const& what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-5f) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-5f) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-5f) << what;
}

// A turn about the vertical axis.
quat yawed(float degrees) {
    // A rotation quaternion holds the cosine and sine of half the angle, here in radians: 90
    // degrees gives 0.785, and both parts come to about 0.707. Heading 0 faces +y, 90 faces -x and
    // -90 faces +x.
    float const half = degrees * 0.017453292f * 0.5f;
    return quat(std::cos(half), 0, 0, std::sin(half));
}

// Two rooms. Room 0's y = 2 wall (surface 5) is a door linked to a cog
// (link 3); room 1 holds two crates one behind the other along +y and a
// third near the adjoin at x = 2, all linked to a cog (link 4). The player
// (thing 4) sees from its own position (no eye offset).
class player_actions_test : public ::testing::Test {
protected:
    player_actions_test() {
        w.add_cog("door.cog", tracing_cog({"activated", "damaged"}, "surface door linkid=3"));
        w.add_cog("crates.cog", tracing_cog({"activated", "damaged"},
                                            "thing a linkid=4\nthing b linkid=4\nthing c linkid=4"));
        level.rooms = 2;
        level.templates = {"walker none type=player move=none collide=1 size=0.05 maxheadpitch=80 "
                           "minheadpitch=-80 jumpspeed=2",
                           "crate none type=cog move=none collide=1 size=0.1 health=50"};
        // The five things listed take the numbers 0 to 4, and the player is added after them as
        // thing 5. The two walkers are the starts that respawn goes round.
        level.things = {"crate 3 1.4 1 0 0 0 1", "crate 3 1.6 1 0 0 0 1", "crate 2.2 1 1 0 0 0 1",
                        "walker 1 1 1 0 0 0 0", "walker 3 1 1 0 0 0 1"};
        // The numbers fill the symbols in order: surface 5 for the door cog, which is cog 0, and
        // things 0, 1 and 2 for the crate cog, which is cog 1.
        level.cogs = {"door.cog 5", "crates.cog 0 1 2"};
        w.start(level.build());
    }

    int player() { return w.model().local_player; }

    // Puts the player there facing the yaw, and lets the camera follow.
    void stand(vec3 const& position, float yaw, int sector) {
        w.presenter().set_thing_pos(player(), position, yawed(yaw), sector);
        w.step();
    }

    level_world w;
    level_text level;
};

TEST_F(player_actions_test, activation_reaches_the_nearest_linked_surface_or_thing_within_reach) {
    ASSERT_EQ(player(), 5);
    struct row {
        std::string what;
        vec3 position;
        float yaw;
        int sector;
        lines printed;
        lines trace;
    };
    // Distances run to the surface of a sphere, not to its centre. From y = 1.1 the crate at 1.4
    // with radius 0.1 begins 0.2 ahead and the one at 1.6 begins 0.4 ahead, so thing 0 is taken.
    // From x = 1.8 the third crate begins 0.3 ahead, behind the adjoin. The door is reached at 0.3
    // but not at 1.0, and the unlinked wall is 0.3 away, so there it is the missing link that
    // keeps the action silent.
    std::vector<row> const rows = {
        {"the door 0.3 ahead", vec3(1, 1.7f, 1), 0, 0, {"ACTIVATE SURFACE: 5"},
         {"activated to 0 from surface 5 by thing 5 link 3"}},
        {"the nearer of two crates", vec3(3, 1.1f, 1), 0, 1, {"ACTIVATE THING: 0"},
         {"activated to 1 from thing 0 by thing 5 link 4"}},
        {"a crate beyond the adjoin", vec3(1.8f, 1, 1), -90, 0, {"ACTIVATE THING: 2"},
         {"activated to 1 from thing 2 by thing 5 link 4"}},
        {"the door out of reach", vec3(1, 1, 1), 0, 0, {}, {}},
        {"an unlinked wall", vec3(1, 0.3f, 1), 180, 0, {}, {}},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.what);
        // Lines and trace entries pile up over the rows, so the counts before the action mark
        // where this row's output begins.
        std::size_t const printed = w.lines().size();
        std::size_t const traced = w.trace.size();
        stand(r.position, r.yaw, r.sector);
        w.presenter().activate();
        lines const all = w.lines();
        lines const after(all.begin() + static_cast<std::ptrdiff_t>(printed), all.end());
        EXPECT_EQ(after, r.printed);
        EXPECT_EQ(w.trace_lines(traced), r.trace);
    }
}

TEST_F(player_actions_test, the_player_never_activates_itself_and_the_surface_wins_a_tie) {
    // A thing whose sphere starts exactly where the door is: the same distance.
    auto& crate = w.thing(1);
    // With radius 0.1 around y = 2.1 the crate begins at y = 2, level with the door and 0.3 from
    // the player. It is assigned to sector 0, the player's own, although its centre lies past the
    // wall.
    w.presenter().set_thing_pos(1, vec3(1, 2.1f, 1), crate.orient, 0);
    stand(vec3(1, 1.7f, 1), 0, 0);
    w.presenter().activate();
    EXPECT_EQ(w.lines(), (lines{"ACTIVATE SURFACE: 5"}));

    // Inside the player's own sphere, looking at nothing else.
    stand(vec3(1, 1, 1), 90, 0);
    w.presenter().activate();
    // The count is still the one line from the tie above: the wall at x = 0 is 1.0 away, and the
    // player's own sphere was not taken as a target.
    EXPECT_EQ(w.lines().size(), 1u);
}

TEST_F(player_actions_test, attack_damages_the_target_in_front) {
    stand(vec3(1, 1.7f, 1), 0, 0);
    w.presenter().damage();
    ASSERT_EQ(w.trace_lines(), (lines{"damaged to 0 from surface 5 by thing 5 link 3"}));
    // The message carries the amount first and the kind of damage second; the second number
    // differs between a surface, 16, and a thing, 0x14.
    auto const& p = w.trace[0].parameters;
    EXPECT_EQ(static_cast<int>(p[0]), 1000);
    EXPECT_EQ(static_cast<int>(p[1]), 16);

    stand(vec3(3, 1.1f, 1), 0, 1);
    w.presenter().damage();
    ASSERT_EQ(w.trace_lines(1), (lines{"damaged to 1 from thing 0 by thing 5 link 4"}));
    EXPECT_EQ(static_cast<float>(w.trace[1].parameters[0]), 1000.0f);
    EXPECT_EQ(static_cast<int>(w.trace[1].parameters[1]), 0x14);
    // A thing also loses health besides its cog being told, and health is not stopped at zero: 50
    // - 1000 leaves -950.
    EXPECT_EQ(w.thing(0).health, 50.0f - 1000.0f);
    EXPECT_TRUE(w.lines().empty()) << "an attack prints nothing";
}

// No step runs in this test, so the fields show exactly what each action wrote.
TEST_F(player_actions_test, movement_actions_set_the_players_thrust_turn_and_pitch) {
    auto& p = w.thing(player());
    p.orient = yawed(90);
    // An upward thrust left over from before, which walking has to replace with 0 and not keep.
    p.thrust = vec3(0, 0, 5);
    w.presenter().translate_camera(vec3(0, 1, 0));
    expect_near(p.thrust, vec3(-1, 0, 0), "forward turned by the orientation, no lift");
    w.presenter().jump();
    expect_near(p.thrust, vec3(-1, 0, 2), "the jump speed up, the walk kept");
    p.vel = vec3(0.5f, 0, -1);
    w.presenter().fly();
    expect_near(p.vel, vec3(0.5f, 0, -0.9f), "a tenth up");
    // The amount is multiplied by 60 on its way into the turn rate: 1.5 becomes 90.
    w.presenter().yaw_camera(1.5);
    EXPECT_FLOAT_EQ(p.angvel.y(), 90.0f);

    struct pitch {
        float from;
        double by;
        float to;
    };
    // Pitch is added to the old value and held within the template's limits of -80 and 80: 75 + 10
    // stops at 80, while 10 + 5 gives a plain 15. The last two rows land exactly on a limit.
    for (auto const& r : {pitch{75, 10, 80}, pitch{-75, -10, -80}, pitch{10, 5, 15}, pitch{-79, -1, -80},
                          pitch{79, 1, 80}}) {
        p.headpitch = r.from;
        w.presenter().pitch_camera(r.by);
        EXPECT_EQ(p.headpitch, r.to) << r.from << " + " << r.by;
    }

    w.presenter().crouch(true);
    EXPECT_EQ(p.physflags & 0x10000, 0x10000);
    w.presenter().crouch(false);
    EXPECT_EQ(p.physflags & 0x10000, 0);
}

TEST_F(player_actions_test, respawn_goes_round_the_player_starts) {
    auto& p = w.thing(player());
    // Motion and attachment are set beforehand to show that respawning clears both.
    p.vel = vec3(1, 2, 3);
    p.attach_flags = 0x1;
    w.presenter().respawn();
    expect_near(p.position, vec3(3, 1, 1), "the second start");
    EXPECT_EQ(p.sector, 1);
    expect_near(p.vel, vec3(), "stopped");
    EXPECT_EQ(p.attach_flags, 0);
    w.presenter().respawn();
    expect_near(p.position, vec3(1, 1, 1), "back to the first");
    EXPECT_EQ(p.sector, 0);
}

// Uses a world of its own because the fixture's level has a player. The crate is close to where a
// player would stand, and its health must still read 100 after the attack.
TEST_F(player_actions_test, without_a_player_every_action_does_nothing) {
    level_world empty;
    level_text text;
    text.templates = {"crate none type=cog move=none collide=1 size=0.1"};
    text.things = {"crate 1 1.2 1 0 0 0 0"};
    empty.start(text.build());
    auto& l = empty.presenter();
    l.translate_camera(vec3(0, 1, 0));
    l.yaw_camera(1.0);
    l.pitch_camera(1.0);
    l.jump();
    l.fly();
    l.crouch(true);
    l.respawn();
    l.activate();
    l.damage();
    empty.step();
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_EQ(empty.thing(0).health, 100.0f);
}

} // namespace
