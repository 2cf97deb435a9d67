/*
 * Runs short scripts of thing verbs in a small two-room level, then compares the text recorded by
 * show() and, where text is not enough, the fields of the things themselves. Table cases go
 * through run_rows, which gives each row a new world, so no row sees another's changes. Other
 * tests alter a thing between start() and run(), or invoke a verb straight from the table to pass
 * NaN and infinity or to read an unrounded vector. Expected ids follow from the level: things 0 to
 * 5 exist once it has started, so the first thing created is 6.
 */
#include "base/math/rotation.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/world/events/armed_mode_changed.hpp"
#include "game/world/events/taken.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/components/sound.hpp"
#include "game/world/verb_script.hpp"
#include "keys/key_assets.hpp"
#include "writers/wav_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stack>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::value;
using tolm::game::testing::level_text;
using tolm::game::testing::verb_script;
using tolm::game::world::level_model;
using shown = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;

// Templates 2 crate (health 40 of 100, thrust up), 3 bolt (flies at 2 along
// +y), 4 door (on a path of two frames), 5 hulk (health 150 of 100). Things:
// crate 0 in sector 0, crate 1 in sector 1, door 2 and hulk 3 in sector 0,
// the player start's stand-in 4 and the player 5.
level_text thing_level() {
    level_text level;
    level.rooms = 2;
    // Numbering starts at 1 with walkplayer, which makes crate 2 and bolt 3; the scripts use these
    // numbers, so the order must stay. A frame is a place and then angles: the door's frame 1 is
    // (3, 1, 1) with a yaw of 90.
    level.templates = {"walkplayer none type=player",
                       "crate none type=debris move=physics health=40 maxhealth=100 thrust=(0/0/0.5)",
                       "bolt none type=weapon move=physics vel=(0/2/0)",
                       "door none type=cog move=path frame=(1/1/1:0/0/0) frame=(3/1/1:0/90/0)",
                       "hulk none type=actor health=150"};
    // An entry is template, position, three angles and sector, and its index is the thing's id.
    // The door starts at y 1.5, off both of its frames, so a jump to a frame shows in its
    // position.
    level.things = {"crate 1 1 1 0 0 0 0", "crate 3 1 1 0 0 0 1", "door 1 1.5 1 0 0 0 0",
                    "hulk 0.5 0.5 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0"};
    return level;
}

// One script and what must come of it. The scripts count on a fresh level, since they name ids
// such as 6 for the first creation.
struct row {
    char const* name;
    std::string code;
    // The show() calls in order; an empty list means that the script must show nothing.
    shown expected;
    // Looks at state that no verb in the row shows. It may be null, and then only the shown text
    // is compared.
    std::function<void(level_model&)> check;
};

// The cog's symbols: t, the model w "five.3do" and the sound snd "a.wav".
void start(verb_script& s, std::string const& code) {
    // Both files are added before the world starts, because the symbols below name them and are
    // resolved from there.
    s.w.add_file("3do/five.3do", tolm::game::testing::five_node_model);
    s.w.add_file("sound/a.wav",
                 tolm::writers::wav_writer().add_samples(std::vector<std::int16_t>(2205, 1000)).build());
    // All three symbols are declared for every script, used or not, so a row can assign to t or
    // pass w and snd without declarations of its own.
    s.start(thing_level(), code, "int t local\nmodel w=five.3do local\nsound snd=a.wav local\n");
}

void run_rows(std::vector<row> const& rows) {
    for (auto const& r : rows) {
        SCOPED_TRACE(r.name);
        // Built inside the loop so that ids start again at 6 and health, motion and attachments
        // are back at the level's values.
        verb_script s;
        start(s, r.code);
        EXPECT_EQ(s.run(), r.expected);
        if (r.check) {
            // Runs after the script has finished, so it sees the end state and not the steps
            // between.
            r.check(s.w.model());
        }
    }
}

// Worked case for health: crate 0 starts at 40, so adding 1000 gives 1040, cut to 100, and taking
// 1000 from that stops at 0. The hulk starts above its maximum at 150, and healing it by 0 is
// enough to bring it down to 100. In the attachment row the flags 0x9 are replaced by 0x4 and not
// merged into 0xd, and detaching clears the flags while parent 0 stays readable.
TEST(thing_verbs, each_verb_shows_its_result_and_changes_the_thing) {
    run_rows({
        {"health is healed between 0 and the maximum",
         "show(gethealth(0)); healthing(0, 1000); show(getthinghealth(0)); healthing(0, -1000); "
         "show(gethealth(0)); healthing(3, 0); show(gethealth(3));",
         {"float:40", "float:100", "float:0", "float:100"},
         nullptr},
        {"position, sector, type and look",
         "show(getthingpos(1)); show(getthingsector(1)); show(getthingtype(1)); show(getthingtype(2)); "
         "show(getthinglvec(0));",
         {"vector:3 1 1", "int:1", "int:4", "int:7", "vector:0 1 0"},
         nullptr},
        {"attach sets exactly 0x4; detach keeps the parent",
         "setthingattachflags(1, 0x9); attachthingtothing(1, 0); show(getthingattachflags(1)); "
         "show(getthingparent(1)); detachthing(1); show(getthingattachflags(1)); show(getthingparent(1)); "
         "show(getthingparent(0));",
         {"int:4", "int:0", "int:0", "int:0", "int:-1"},
         [](level_model& m) { EXPECT_EQ(m.get_thing(1).attached_thing_position, vec3(1, 1, 1)); }},
        {"light ignores its time",
         "setthinglight(0, 0.5, 3); thinglight(1, 0.25, 0);",
         {},
         [](level_model& m) {
             // The time arguments are 3 and 0, yet both lights hold their full value at once, with
             // no step of the world in between.
             EXPECT_EQ(m.get_thing(0).light, 0.5f);
             EXPECT_EQ(m.get_thing(1).light, 0.25f);
         }},
        {"turning, force added unscaled, thrust",
         "setthingrotvel(0, '0 0 90'); applyforce(0, '0 0 1'); applyforce(0, '1 0 0'); "
         "show(getthingthrust(0));",
         {"vector:0 0 0.5"},
         [](level_model& m) {
             // The angular velocity is stored as given, in the order pitch, yaw, roll, so the 90
             // lands in the last component.
             EXPECT_EQ(m.get_thing(0).angvel, vec3(0, 0, 90));
             // The two forces add up from rest: (0, 0, 1) plus (1, 0, 0) is (1, 0, 1). The
             // template's thrust of 0.5 has no part in it.
             EXPECT_EQ(m.get_thing(0).vel, vec3(1, 0, 1));
         }},
        {"moving by move type",
         "show(isthingmoving(0)); applyforce(0, '0 0 1'); show(ismoving(0)); applyforce(3, '0 0 1'); "
         "show(isthingmoving(3)); show(ismoving(2));",
         {"bool:false", "bool:true", "bool:false", "bool:false"},
         nullptr},
        {"creating at a position and at a thing",
         "t = createthingatpos(2, 1, '3 1.5 1', '0 90 0'); show(t); show(getthingsector(t)); "
         "show(createthingatpos(-1, 0, '1 1 1', '0 0 0')); show(createthingatpos(2, 2, '1 1 1', '0 0 0')); "
         "t = creatething(2, 1); show(t); show(getthingpos(t));",
         {"int:6", "int:1", "int:-1", "int:-1", "int:7", "vector:3 1 1"},
         nullptr},
        {"a projectile flies from its firer, which is not its attachment",
         "t = fireprojectile(0, 3, -1, -1, '0 0.1 0', '0 0 0', 0, 0, 0, 0); show(t); "
         "show(getthingparent(t)); "
         "show(fireprojectile(0, -1, -1, -1, '0 0 0', '0 0 0', 0, 0, 0, 0)); "
         "show(fireprojectile(0, 6, -1, -1, '0 0 0', '0 0 0', 0, 0, 0, 0));",
         {"int:6", "int:-1", "int:-1", "int:-1"},
         [](level_model& m) {
             auto const& bolt = m.get_thing(6);
             // The firer is kept in parent_thing, while getthingparent reported -1 for the same
             // bolt, because a projectile is not attached to whoever fired it.
             EXPECT_EQ(bolt.parent_thing, 0);
             // The firer stands at y 1 and the offset adds 0.1 along its unturned look, hence 1.1.
             EXPECT_NEAR(bolt.position.y(), 1.1f, 1e-6f);
             EXPECT_EQ(bolt.vel, vec3(0, 2, 0));
             // The calls with templates -1 and 6 returned -1 and must leave nothing behind; a
             // thing made by either would have taken id 7.
             EXPECT_EQ(m.find_thing(7), nullptr);
         }},
        {"weapon mesh set, and cleared by a negative model",
         "jksetweaponmesh(0, w); jksetweaponmesh(1, w); jksetweaponmesh(1, -1); jksetweaponmesh(0, snd);",
         {},
         [](level_model& m) {
             // The later call that passes a sound in place of a model must leave the mesh set by
             // the first call.
             EXPECT_NE(m.get_thing(0).weapon_mesh, nullptr);
             EXPECT_EQ(m.get_thing(1).weapon_mesh, nullptr);
         }},
        {"a jump to a frame places the thing in the sector given, keeping its current frame",
         "jumptoframe(2, 1, 1); show(getcurframe(2)); show(getthingsector(2)); show(getthingpos(2)); "
         "show(nextthinginsector(1)); jumptoframe(2, 2, 0); jumptoframe(2, -1, 0); jumptoframe(2, 0, 2); "
         "show(getthingpos(2));",
         {"int:0", "int:1", "vector:3 1 1", "int:2", "vector:3 1 1"},
         [](level_model& m) {
             auto const& door = m.get_thing(2);
             // A yaw of 90 is a half angle of 45 degrees about z, so w and z are both the square
             // root of 0.5. The three refused jumps, to frames 2 and -1 and to sector 2, must not
             // disturb this.
             EXPECT_NEAR(door.orient.w, std::sqrt(0.5f), 1e-6f);
             EXPECT_NEAR(door.orient.z, std::sqrt(0.5f), 1e-6f);
             // A jump is done at once and starts no travel, which is also why getcurframe still
             // says 0.
             EXPECT_FALSE(door.is_moving_to_frame);
         }},
        {"stopping ends motion and thrust; pausing marks path travel",
         "applyforce(0, '1 0 0'); setthingrotvel(0, '0 0 5'); stopthing(0); show(getthingthrust(0)); "
         "show(ismoving(0)); pathmovepause(2); pathmovepause(1); pathmoveresume(1);",
         {"vector:0 0 0", "bool:false"},
         [](level_model& m) {
             EXPECT_EQ(m.get_thing(0).angvel, vec3());
             // Only the door moves along a path, and nothing resumes it, so its pause has to
             // remain.
             EXPECT_TRUE(m.get_thing(2).path_paused);
             EXPECT_FALSE(m.get_thing(1).path_paused);
         }},
        {"puppet mode without a puppet",
         "show(getmajormode(0)); show(getmajormode(-1)); show(getmajormode(99));",
         {"int:0", "int:0", "int:0"},
         nullptr},
        {"ids that name nothing",
         "show(gethealth(-1)); show(getthingpos(99)); show(getthinglvec(-1)); show(getthingparent(-1)); "
         "show(getthingsector(6)); show(getthingtype(99)); show(isthingmoving(-1)); "
         "show(getthingthrust(-1)); "
         "show(fireprojectile(99, 3, -1, -1, '0 0 0', '0 0 0', 0, 0, 0, 0)); healthing(-1, 5); "
         "attachthingtothing(-1, 0); applyforce(6, '1 1 1'); jksetweaponmesh(0, 99);",
         {"float:0", "vector:0 0 0", "vector:0 0 0", "int:-1", "int:-1", "int:-1", "bool:false",
          "vector:0 0 0", "int:-1"},
         [](level_model& m) { EXPECT_EQ(m.find_thing(6), nullptr); }},
    });
}

// The projectile's turn is the firer's orientation, then its head pitch,
// then the error; the offset and the template velocity turn with it.
TEST(thing_verbs, a_projectile_is_turned_by_the_firers_look_head_and_error) {
    // The firer is crate 1 at (3, 1, 1), with its turn set after start() and before run(), the
    // point at which the script fires.
    verb_script s;
    start(s, "t = fireprojectile(1, 3, -1, -1, '0 0.5 0', '0 0 90', 0, 0, 0, 0); show(t);");
    auto& firer = s.w.thing(1);
    firer.orient = tolm::math::make_euler(vec3(0, 90, 0));
    firer.headpitch = 90.0f;
    EXPECT_EQ(s.run(), shown{"int:6"});
    // Yaw 90 turns +y to -x; a pitch of 90 then turns +y up to +z, and the
    // roll of the error leaves +y where it is.
    auto const& bolt = s.w.thing(6);
    // The offset of 0.5 along +y ends up along +z, so x stays 3 and z becomes 1 + 0.5. The
    // velocity of 2 takes the same turn and shows up in z alone.
    EXPECT_NEAR(bolt.position.x(), 3.0f, 1e-5f);
    EXPECT_NEAR(bolt.position.z(), 1.5f, 1e-5f);
    EXPECT_NEAR(bolt.vel.z(), 2.0f, 1e-5f);
    EXPECT_NEAR(bolt.vel.x(), 0.0f, 1e-5f);
    EXPECT_EQ(bolt.sector, 1);
}

TEST(thing_verbs, a_projectile_sounds_where_it_starts) {
    verb_script s;
    start(s, "show(fireprojectile(1, 3, snd, -1, '0 0.25 0', '0 0 0', 0, 0, 0, 0));");
    EXPECT_EQ(s.run(), shown{"int:6"});
    std::vector<vec3> at;
    for (auto const& entry : s.w.model().ecs.get_pool<tolm::game::world::sounds::components::sound>()) {
        EXPECT_TRUE(entry.value.positional);
        at.push_back(entry.value.position);
    }
    // Comparing the whole list also proves that a single sound was made. Its place is the firer's
    // (3, 1, 1) plus the offset of 0.25 in y, where the bolt starts and not where the firer
    // stands.
    EXPECT_EQ(at, std::vector<vec3>{vec3(3, 1.25f, 1)});
}

TEST(thing_verbs, taking_an_item_and_arming_announce_living_things_only) {
    verb_script s;
    s.start(thing_level(), "takeitem(1, 5); takeitem(-1, 5); takeitem(1, 99); setarmedmode(0, 2); "
                           "setarmedmode(99, 1);");
    // The handlers are added before run() because the script's verbs fire the events during it.
    std::vector<std::string> events;
    s.w.root.add_handler<tolm::game::world::events::taken>([&](auto& e) {
        events.push_back("taken " + std::to_string(e.item) + " by " + std::to_string(e.taker));
    });
    s.w.root.add_handler<tolm::game::world::events::armed_mode_changed>([&](auto& e) {
        events.push_back("armed " + std::to_string(e.thing) + " " + std::to_string(static_cast<int>(e.mode)));
    });
    s.run();
    // Of five calls two are announced: an item of -1, a taker of 99 and an armed thing of 99 name
    // nothing and stay silent.
    EXPECT_EQ(events, (shown{"taken 1 by 5", "armed 0 2"}));
}

TEST(thing_verbs, the_look_and_the_moving_test_follow_the_thing) {
    verb_script s;
    s.start(thing_level(), "show(ismoving(2)); show(isthingmoving(0));");
    s.w.thing(2).is_rotating_pivot = true;
    // The first run takes a speed of 1e-8 as standing still and the second takes 1e-6 as moving,
    // so the limit lies between them. The door counts as moving for either of its two flags.
    s.w.thing(0).vel = vec3(0, 0, 1e-8f);
    EXPECT_EQ(s.run(), (shown{"bool:true", "bool:false"}));
    s.w.thing(2).is_rotating_pivot = false;
    s.w.thing(2).is_moving_to_frame = true;
    s.w.thing(0).vel = vec3(0, 0, 1e-6f);
    EXPECT_EQ(s.run(), (shown{"bool:true", "bool:true"}));

    auto& verbs = s.w.state.verbs;
    auto lvec = [&](int thing) {
        // Invoking the verb directly yields the vector itself, so tiny rounding remainders can be
        // compared with a tolerance instead of as printed text.
        std::stack<value> stack;
        stack.push(value(thing));
        return static_cast<vec3>(verbs.get_verb(verbs.get_verb("getthinglvec")).invoke(stack, nullptr));
    };
    // Yaw 90 turns the forward axis to -x; an orientation not of unit length
    // turns without scaling; one of no length gives no look.
    s.w.thing(1).orient = tolm::math::make_euler(vec3(0, 90, 0));
    EXPECT_NEAR(lvec(1).x(), -1.0f, 1e-6f);
    EXPECT_NEAR(lvec(1).y(), 0.0f, 1e-6f);
    s.w.thing(1).orient = {2, 0, 0, 0};
    EXPECT_EQ(lvec(1), vec3(0, 1, 0));
    s.w.thing(1).orient = {0, 0, 0, 0};
    EXPECT_EQ(lvec(1), vec3());
}

// Numbers that are not finite never reach a thing's place, motion or
// health.
TEST(thing_verbs, values_that_are_not_finite_change_nothing) {
    verb_script s;
    s.start(thing_level(), "");
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    float const big = std::numeric_limits<float>::max();
    auto& verbs = s.w.state.verbs;
    // Arguments are pushed in the order written, which leaves the last on top of the stack.
    auto call = [&](char const* name, std::vector<value> const& arguments) {
        std::stack<value> stack;
        for (auto const& a : arguments) {
            stack.push(a);
        }
        return verbs.get_verb(verbs.get_verb(name)).invoke(stack, nullptr);
    };
    value const zero(0.0f);
    call("applyforce", {value(0), value(vec3(nan, 0, 0))});
    // The first push is finite and is accepted. The second would make the sum overflow to
    // infinity, so it is refused although its argument is finite; the sum has to be tested as well
    // as the input.
    call("applyforce", {value(0), value(vec3(big, 0, 0))});
    call("applyforce", {value(0), value(vec3(big, 0, 0))});
    call("setthingrotvel", {value(0), value(vec3(0, inf, 0))});
    call("healthing", {value(0), value(nan)});
    call("setthinglight", {value(0), value(inf), zero});
    EXPECT_EQ(static_cast<int>(
                  call("createthingatpos", {value(2), value(0), value(vec3(nan, 1, 1)), value(vec3())})),
              -1);
    EXPECT_EQ(static_cast<int>(call("createthingatpos",
                                    {value(2), value(0), value(vec3(1, 1, 1)), value(vec3(0, inf, 0))})),
              -1);
    EXPECT_EQ(static_cast<int>(
                  call("fireprojectile", {value(0), value(3), value(-1), value(-1), value(vec3(0, nan, 0)),
                                          value(vec3()), zero, value(0), zero, zero})),
              -1);
    EXPECT_EQ(
        static_cast<int>(call("fireprojectile", {value(0), value(3), value(-1), value(-1), value(vec3()),
                                                 value(vec3(inf, 0, 0)), zero, value(0), zero, zero})),
        -1);
    auto const& t = s.w.thing(0);
    // Exactly one of the three forces took effect: the NaN before it and the overflowing one after
    // it left the velocity alone.
    EXPECT_EQ(t.vel, vec3(big, 0, 0));
    EXPECT_EQ(t.angvel, vec3());
    EXPECT_EQ(t.health, 40.0f);
    EXPECT_EQ(t.light, 0.0f);
    // The refused creations and shots each returned -1, and id 6 is still free, so none of them
    // left a half-made thing.
    EXPECT_EQ(s.w.model().find_thing(6), nullptr);
}

} // namespace
