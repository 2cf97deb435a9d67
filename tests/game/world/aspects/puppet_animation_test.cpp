/*
 * Puts a puppet thing in a small two-room level and checks which key its walk animation plays, how
 * fast, and when that key is replaced or given up. The fixture writes one key file per submode, so
 * the loaded animation tells which submode was chosen. Tests set velocity, turn rate and flags
 * directly and then step the world, which is when movement is looked at, while jumps, landings and
 * deaths fired on the bus take effect at once. The component's walk_key id ties it together: key
 * state is read through it, and -1 means that no walk key is held.
 */
#include "base/math/rotation.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/events/armed_mode_changed.hpp"
#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using vec3 = tolm::math::vector<3, float>;
namespace events = tolm::game::world::events;
namespace flags = tolm::flags;

// One key file per submode, so the animation tells which submode plays.
std::vector<std::string> const submodes = {"stand",         "walk",     "run",      "walkback",  "strafeleft",
                                           "straferight",   "death",    "hit",      "rising",    "drop",
                                           "crouchforward", "leap",     "turnleft", "turnright", "crouchback",
                                           "land"};

// Ten frames at 10 frames a second make a key of one second. The single node has a single all-zero
// entry, so the files differ in name alone and tests compare the loaded animation, not a pose.
std::string key_text(int frames) {
    return "SECTION: HEADER\nFLAGS 0\nTYPE 0\nFRAMES " + std::to_string(frames) +
           "\nFPS 10\nJOINTS 1\nSECTION: KEYFRAME NODES\nNODES 1\nNODE 0\nMESH NAME root\n"
           "ENTRIES 1\n0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
}

// Mode 0 has every submode above, with flags 0x14 (so the walk key's flags
// being 0 shows), first priority 1 and second 2; mode 4 is mode 0 with its
// own walk. Mode 1 lacks everything but stand.
std::string puppet_text() {
    std::string text = "mode=0\n";
    for (auto const& s : submodes) {
        text += s + " " + s + ".key 0x14 1 2\n";
    }
    text += "mode=4, BasedOn=0\nwalk walk4.key 0 3 4\nmode=1\nstand stand.key 0 1 2\n";
    return text;
}

// A walker (thing 0) in room 0 and a second room whose sector gets flag 0x2
// when a test asks for it. Physics and the character controller leave the
// walker (a cog-type thing) alone.
class puppet_animation_test : public ::testing::Test {
protected:
    // The level names the puppet and the puppet names the keys, so the files are added before
    // start loads the level.
    puppet_animation_test() {
        for (auto const& s : submodes) {
            w.add_file("3do/key/" + s + ".key", key_text(10));
        }
        w.add_file("3do/key/walk4.key", key_text(10));
        w.add_file("misc/pup/walker.pup", puppet_text());
        level_text level;
        level.rooms = 2;
        level.templates = {"walker none type=cog move=none puppet=walker.pup",
                           "plain none type=actor move=none"};
        level.things = {"walker 1 1 0.5 0 0 0 0", "plain 3 1 0.5 0 0 0 1"};
        w.start(level.build());
    }

    // The thing must have a puppet component: on an empty result begin() would be dereferenced.
    // The check on thing 1, which has none, therefore asks find_component itself.
    tolm::game::world::components::puppet_animations& puppet(int id = 0) {
        return w.model().ecs.find_component<tolm::game::world::components::puppet_animations>(id).begin()->value;
    }

    // Looks the id up afresh on each call, because a step or an event may have replaced the walk
    // key since. The result is null when the id names no running key.
    tolm::game::world::keys::key_state* walk_key() { return w.model().key_model.find_key(puppet().walk_key); }

    // Tests compare these addresses, which relies on content returning the same object each time a
    // name is loaded.
    tolm::content::assets::animation const* animation(std::string const& name) {
        return &w.content->load<tolm::content::assets::animation>(name + ".key");
    }

    // The name of the submode key file that the walk key plays, or "none".
    std::string walk_plays() {
        // "no key" is kept apart from "none": the first means that the id finds nothing, the
        // second that a key runs but its animation is not one of the files above.
        auto const* const key = walk_key();
        if (key == nullptr) {
            return "no key";
        }
        for (auto const& s : submodes) {
            if (key->animation == animation(s)) {
                return s;
            }
        }
        return key->animation == animation("walk4") ? "walk4" : "none";
    }

    level_world w;
};

// No step is made here, so the stand key must exist as soon as the level has started. For the
// thing without a puppet, play_mode answers -1.
TEST_F(puppet_animation_test, a_puppet_thing_gets_a_looping_stand_key_and_a_thing_without_none) {
    ASSERT_NE(walk_key(), nullptr);
    EXPECT_EQ(walk_plays(), "stand");
    EXPECT_EQ(walk_key()->flags.get_bits(), 0u) << "loops whatever the stand entry says";
    EXPECT_TRUE(w.model().ecs.find_component<tolm::game::world::components::puppet_animations>(1).empty());
    EXPECT_EQ(w.presenter().get_keys().play_mode(1, flags::puppet_submode_type::walk), -1);
}

// Moving keys run at 20 times the length of the velocity: 0.3 gives 6, and (0.3, 0.1) gives 20 *
// 0.316. An upright turn on the spot runs at the yaw rate over 360, so 90 gives 0.25, while a
// crouched turn of 36 gives 2.
TEST_F(puppet_animation_test, the_walk_key_follows_how_the_thing_moves) {
    struct row {
        char const* what;
        int armed;       // -1: the armed mode is not set
        bool flagged;    // the thing stands in the sector with flag 0x2
        float yaw;       // the thing's heading
        vec3 vel;
        float yaw_rate;  // angvel's second component
        bool crouch;
        bool attached;
        char const* plays;
        float speed;
    };
    float const third = 1.0f / 3.0f;
    // The direction is judged in the thing's own frame, so at yaw 90 a velocity along -x is
    // forward. The larger part wins: (0.3, 0.1) strafes, and equal parts count as forward. With no
    // forward part, as in the vertical row, the choice is walkback. Crouching has no sideways
    // submode here, so (0.2, -0.1) takes crouchforward although it moves slightly back.
    std::vector<row> const rows = {
        {"standing still", -1, false, 0, {0, 0, 0}, 0, false, true, "stand", 1.0f},
        {"forward at 0.3", -1, false, 0, {0, 0.3f, 0}, 0, false, true, "walk", 6.0f},
        {"forward at 1", -1, false, 0, {0, 1, 0}, 0, false, true, "run", 20.0f},
        {"forward at 0.3 while facing -x", -1, false, 90, {-0.3f, 0, 0}, 0, false, true, "walk", 6.0f},
        {"backward", -1, false, 0, {0, -0.3f, 0}, 0, false, true, "walkback", 6.0f},
        {"to the right", -1, false, 0, {0.3f, 0.1f, 0}, 0, false, true, "straferight", 20.0f * 0.31622776f},
        {"to the left", -1, false, 0, {-0.3f, 0.1f, 0}, 0, false, true, "strafeleft", 20.0f * 0.31622776f},
        {"diagonally, equal parts", -1, false, 0, {0.3f, 0.3f, 0}, 0, false, true, "walk", 20.0f * 0.42426407f},
        {"only vertically", -1, false, 0, {0, 0, 0.1f}, 0, false, true, "walkback", 2.0f},
        {"turning right fast", -1, false, 0, {0, 0, 0}, 90, false, true, "turnright", 0.25f},
        {"turning left fast", -1, false, 0, {0, 0, 0}, -90, false, true, "turnleft", 0.25f},
        {"crouching at rest", -1, false, 0, {0, 0, 0}, 0, true, true, "crouchforward", 0.0f},
        {"crouching and turning", -1, false, 0, {0, 0, 0}, 36, true, true, "crouchforward", 2.0f},
        {"crouching backward", -1, false, 0, {0, -0.1f, 0}, 0, true, true, "crouchback", 2.0f},
        {"crouching sideways", -1, false, 0, {0.2f, -0.1f, 0}, 0, true, true, "crouchforward",
         20.0f * 0.2236068f},
        {"in the air, falling", -1, false, 0, {0, 0.5f, -1}, 0, false, false, "drop", 1.0f},
        {"armed 1 by a flagged sector", 1, true, 0, {0, 0.3f, 0}, 0, false, true, "walk4", 6.0f},
        {"armed 7 by a flagged sector", 7, true, 0, {0, 0.3f, 0}, 0, false, true, "walk", 6.0f},
        {"armed 1 in a plain sector", 1, false, 0, {0, third, 0}, 0, false, true, "none", 1.0f},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.what);
        auto& t = w.thing(0);
        w.model().find_sector(0)->flags = r.flagged ? 0x2u : 0u;
        // A row with -1 sends mode 0 instead of nothing, which clears the mode that an earlier row
        // may have set.
        w.model().ecs.bus.fire_event(events::armed_mode_changed(0, flags::armed_mode(r.armed < 0 ? 0 : r.armed)));
        // A fresh key for each row: the previous row may have left it on a
        // submode that mode 1 lacks.
        auto& p = puppet();
        // The id goes straight into the component, so the step below steers this key as the walk
        // key.
        p.walk_key = w.presenter().get_keys().play_mode(0, flags::puppet_submode_type::stand);
        t.orient = tolm::math::make_euler(vec3(0, r.yaw, 0));
        t.vel = r.vel;
        t.angvel = vec3(0, r.yaw_rate, 0);
        t.physflags = r.crouch ? 0x10000 : 0;
        t.attach_flags = r.attached ? 0x1 : 0;
        w.step();
        EXPECT_EQ(walk_plays(), r.plays);
        // The row expecting "none" runs in mode 1, which has no walk entry, so its speed column is
        // not compared.
        if (std::string(r.plays) != "none") {
            ASSERT_NE(walk_key(), nullptr);
            EXPECT_NEAR(walk_key()->speed, r.speed, 1e-4);
            EXPECT_EQ(walk_key()->flags.get_bits(), 0u);
        }
        // Ends this row's key so that it does not run on beside the next one. The old id left in
        // the component is overwritten when the next row begins.
        w.presenter().get_keys().stop_key(0, p.walk_key, 0.0f);
    }
}

// Walking holds at both 0.3 and 0.4, so the key keeps its time and gets a new speed only. A speed
// of 1 switches to run, and the time starts over.
TEST_F(puppet_animation_test, a_slow_turn_changes_only_the_speed_and_the_same_submode_keeps_its_time) {
    auto& t = w.thing(0);
    t.attach_flags = 0x1;
    t.vel = vec3(0, 0.3f, 0);
    w.step(5);
    ASSERT_EQ(walk_plays(), "walk");
    double const time = walk_key()->time;
    EXPECT_GT(time, 0.0);
    // The puppet entry lists its priorities as 1 2, and the key holds them the other way round:
    // the second number is at index 0.
    EXPECT_EQ(walk_key()->priority[0], 2);
    EXPECT_EQ(walk_key()->priority[1], 1);
    t.vel = vec3(0, 0.4f, 0);
    w.step();
    EXPECT_EQ(walk_plays(), "walk");
    EXPECT_GT(walk_key()->time, time) << "the same animation runs on";
    t.vel = vec3(0, 0, 0);
    t.angvel = vec3(0, 60, 0);
    w.step();
    EXPECT_EQ(walk_plays(), "walk") << "a turn at exactly 60 keeps the animation";
    // The speed is 60 / 360. The table's turn at 90 is past the limit and switches to turnright
    // instead.
    EXPECT_NEAR(walk_key()->speed, 1.0 / 6.0, 1e-6);
    t.vel = vec3(0, 1, 0);
    w.step();
    EXPECT_EQ(walk_plays(), "run");
    EXPECT_LT(walk_key()->time, 0.02) << "a new animation starts from its beginning";
}

TEST_F(puppet_animation_test, jumps_landings_and_death) {
    auto& bus = w.model().ecs.bus;
    auto& t = w.thing(0);
    bus.fire_event(events::jumped(0));
    EXPECT_EQ(walk_plays(), "rising");
    // The crouch flag is what turns the same jump event from rising into leap.
    t.physflags = 0x10000;
    bus.fire_event(events::jumped(0));
    EXPECT_EQ(walk_plays(), "leap");
    t.physflags = 0;
    // Rising: the key stays; falling: drop.
    t.vel = vec3(0, 0, 0.5f);
    w.step();
    EXPECT_EQ(walk_plays(), "leap");
    t.vel = vec3(0, 0, -0.5f);
    w.step();
    EXPECT_EQ(walk_plays(), "drop");

    // Taken while drop is the walk key. Landing adds one key. Death then ends the walk key and
    // starts its own, so the count is still before + 1.
    int const before = w.model().key_model.key_count;
    bus.fire_event(events::landed(0));
    EXPECT_EQ(w.model().key_model.key_count, before + 1) << "a land key of its own";

    bus.fire_event(events::killed(0, -1));
    EXPECT_EQ(puppet().walk_key, -1);
    EXPECT_EQ(w.model().key_model.key_count, before + 1) << "the walk key ends, a death key starts";
    // A living thing on the floor at this speed would play run. After death the step must not make
    // a new walk key.
    t.attach_flags = 0x1;
    t.vel = vec3(0, 1, 0);
    w.step();
    EXPECT_EQ(puppet().walk_key, -1);
}

// A key id holds its slot in the low 16 bits, and the rest tells successive users of a slot apart.
// A puppet that went by the slot alone would take the hit key for its walk key, and this movement
// would turn it into run at speed 20.
TEST_F(puppet_animation_test, a_walk_key_stopped_by_a_script_is_dropped_and_never_steers_its_slot_s_new_key) {
    auto& keys = w.presenter().get_keys();
    int const walk = puppet().walk_key;
    keys.stop_key(0, walk, 0.0f);
    // A newer key takes the freed slot.
    int const other = keys.play_mode(0, flags::puppet_submode_type::hit);
    ASSERT_NE(other, -1);
    ASSERT_EQ(other & 0xFFFF, walk & 0xFFFF) << "the slot is reused";
    auto& t = w.thing(0);
    t.attach_flags = 0x1;
    t.vel = vec3(0, 1, 0);
    w.step();
    EXPECT_EQ(puppet().walk_key, -1);
    auto const* const key = w.model().key_model.find_key(other);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->animation, animation("hit"));
    EXPECT_EQ(key->speed, 1.0);
}

} // namespace
