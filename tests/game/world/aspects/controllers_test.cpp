/*
 * Checks what controllers make of things over time: aging out, passing touches on to cogs, turning
 * and steering actors, handing items to players, and letting bolts hit, bounce and fade. A test
 * sets up a small level, then steps the world so that physics finds the contact, or fires the
 * touch event on the bus itself to reach the controller without movement. Results are read from
 * the things' fields, from count_of and from the messages that tracing cogs record. Destroyed
 * things disappear at the end of a step, so a check for removal needs one.
 */
#include "base/math/rotation.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/events/touched_surface.hpp"
#include "game/world/events/touched_thing.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/verb_registrar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::type;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;
namespace components = tolm::game::world::components;
namespace events = tolm::game::world::events;
namespace flags = tolm::flags;

// Live things of a type.
int count_of(level_world& w, flags::thing_type type) {
    int n = 0;
    for (auto const& entry : w.model().ecs.get_pool<components::thing>()) {
        n += entry.value.type == type ? 1 : 0;
    }
    return n;
}

// The thing controller ages things and ends their lifetimes.
TEST(thing_controller_test, a_thing_is_destroyed_on_the_step_its_age_reaches_its_timer) {
    level_world w;
    level_text level;
    level.templates = {"spark none type=debris timer=0.5", "rock none type=debris"};
    level.things = {"spark 1 1 1 0 0 0 0", "rock 1 1.5 1 0 0 0 0"};
    w.start(level.build());
    w.step(31);
    ASSERT_NE(w.model().find_thing(0), nullptr) << "age 0.496";
    EXPECT_NEAR(w.thing(0).age, 0.496f, 1e-4f);
    w.step();
    EXPECT_EQ(w.model().find_thing(0), nullptr) << "age 0.512, destroyed at the end of the 32nd step";
    w.step(100);
    EXPECT_NE(w.model().find_thing(1), nullptr) << "timer 0: no lifetime";
}

TEST(thing_controller_test, touches_send_touched_to_the_surface_s_and_both_things_cogs) {
    level_world w;
    w.add_cog("wall.cog", tracing_cog({"touched"}, "surface wall mask=0xfff\n"));
    w.add_cog("pair.cog", tracing_cog({"touched"}, "thing a mask=0xfff\nthing b mask=0xfff\n"));
    level_text level;
    level.templates = {"rock none type=debris"};
    level.things = {"rock 1 1 1 0 0 0 0", "rock 1.5 1 1 0 0 0 0"};
    level.cogs = {"wall.cog 5", "pair.cog 0 1"};
    w.start(level.build());
    w.trace.clear();
    auto& bus = w.model().ecs.bus;
    bus.fire_event(events::touched_surface(0, 5));
    bus.fire_event(events::touched_thing(0, 1));
    // A contact of two things comes as two events, one from each side. In (0, 1) thing 0 is the
    // sender the cog hears of and thing 1 the source that touched it; (1, 0) swaps them.
    bus.fire_event(events::touched_thing(1, 0));
    EXPECT_EQ(w.trace_lines(), (lines{"touched to 0 from surface 5 by thing 0 link 0",
                                      "touched to 1 from thing 0 by thing 1 link 0",
                                      "touched to 1 from thing 1 by thing 0 link 0"}));
}

// An actor (thing 0) that physics leaves where it is.
class actor_controller_test : public ::testing::Test {
protected:
    actor_controller_test() {
        level_text level;
        // move=none keeps physics out, so the tests read what the controller wrote to the thrust
        // and the orientation; health 10 lets one hit of 20 kill.
        level.templates = {"guard none type=actor move=none health=10"};
        level.things = {"guard 1 1 0.5 0 0 0 0"};
        w.start(level.build());
    }

    components::thing& actor() { return w.thing(0); }

    // The heading of the actor's forward axis in degrees, atan2 style.
    float facing() {
        // The forward axis of an unturned actor is +y, which is 90 degrees here; a yaw adds to
        // that, so yaw 89.8 faces 179.8.
        vec3 const f = actor().orient.transform(vec3(0, 1, 0));
        return std::atan2(f.y(), f.x()) * 57.29578f;
    }

    level_world w;
};

TEST_F(actor_controller_test, turns_to_its_look_direction_and_then_stops_turning) {
    EXPECT_EQ(w.model().ecs.find_component<components::actor>(0).empty(), false);
    actor().ai_look_direction = vec3(-1, 0, 0);
    actor().ai_mode = 0x8;
    actor().ai_move_speed = 4.0f;
    // Bit 0x8 asks for a turn and the controller clears it when the turn is done; the limit of 200
    // keeps a turn that does not end from hanging the test.
    for (int i = 0; i < 200 && (actor().ai_mode & 0x8) != 0; ++i) {
        w.step();
    }
    EXPECT_EQ(actor().ai_mode & 0x8, 0) << "done within half a degree";
    EXPECT_NEAR(std::abs(facing()), 180.0f, 0.5f);
    auto const done = actor().orient;
    w.step(5);
    EXPECT_EQ(actor().orient, done) << "nothing snaps or turns on";
}

TEST_F(actor_controller_test, a_turn_across_the_seam_and_a_look_at_its_own_place_end_at_once) {
    struct row {
        char const* what;
        float yaw;
        vec3 look;
    };
    // Facing 179.8 degrees, looking at -179.9: 0.3 degrees apart the short way.
    float const a = -179.9f * 0.0174532924f;
    // The first row is within the half degree that counts as arrived, but only if the difference
    // is taken the short way: subtracted plainly it is 359.7. The other two have no horizontal
    // part, so there is no heading to turn to. In all three the request ends and the orientation
    // stays exactly as it was.
    std::vector<row> const rows = {
        {"across 180", 89.8f, vec3(std::cos(a), std::sin(a), 0)},
        {"its own place", 30.0f, vec3(0, 0, 0)},
        {"straight above", 30.0f, vec3(0, 0, 2)},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.what);
        actor().orient = tolm::math::make_euler(vec3(0, r.yaw, 0));
        auto const before = actor().orient;
        actor().ai_look_direction = r.look;
        actor().ai_mode = 0x8;
        w.step();
        EXPECT_EQ(actor().ai_mode & 0x8, 0);
        EXPECT_EQ(actor().orient, before);
    }
}

TEST_F(actor_controller_test, the_look_verb_at_the_actor_s_own_place_gives_no_non_number) {
    actor().ai_mode = 0;
    // The direction to its own position has no length, and dividing by that length would put
    // not-a-number into the orientation. w and z are the parts that a turn about the vertical axis
    // changes.
    w.presenter().ai_set_look_pos({0, actor()}, actor().position);
    w.step(3);
    EXPECT_TRUE(std::isfinite(actor().orient.w) && std::isfinite(actor().orient.z));
    EXPECT_EQ(actor().ai_mode & 0x8, 0);
}

TEST_F(actor_controller_test, thrusts_toward_its_move_target_and_stops_there_and_when_killed) {
    actor().ai_move_target = vec3(3, 1, 7);
    actor().ai_move_speed = 2.0f;
    actor().ai_mode = 0x1 | 0x8;
    actor().ai_look_direction = vec3(0, -1, 0);
    w.step();
    // The target is 6.5 higher than the actor, but height is left out: 2 times 0.016 times 6 is
    // 0.192, all along +x.
    EXPECT_NEAR(actor().thrust.x(), 2.0f * 0.016f * 6.0f, 1e-5f) << "horizontal, toward the target";
    EXPECT_FLOAT_EQ(actor().thrust.y(), 0.0f);
    EXPECT_FLOAT_EQ(actor().thrust.z(), 0.0f);
    EXPECT_NE(actor().orient, tolm::math::quaternion<float>()) << "turns in the same step";

    // 0.004 away on the ground and 1 above counts as arrived, so bit 0x1 is cleared and the thrust
    // goes to zero.
    actor().ai_move_target = actor().position + vec3(0.004f, 0, 1);
    w.step();
    EXPECT_EQ(actor().ai_mode & 0x1, 0);
    EXPECT_EQ(actor().thrust, vec3(0, 0, 0));

    actor().ai_move_target = vec3(3, 1, 0);
    actor().ai_mode = 0x1;
    w.step();
    ASSERT_GT(actor().thrust.x(), 0.0f);
    // 20 damage is more than the 10 health, so this kills. The actor component goes at once, and
    // with it the steering on later steps.
    w.presenter().damage_thing(0, 20.0f, {}, -1);
    EXPECT_EQ(actor().thrust, vec3(0, 0, 0));
    EXPECT_TRUE(w.model().ecs.find_component<components::actor>(0).empty());
    w.step();
    EXPECT_EQ(actor().thrust, vec3(0, 0, 0)) << "no longer steered";
}

// An item whose class cog takes it on every touch and fills bin 20 when
// taken; the player walks into it.
class item_controller_test : public ::testing::Test {
protected:
    // touched is the code of the cog's touched handler, and taker names the template that walks
    // in. The taken handler traces, so a trace entry stands for one item taken. It pays 10 into
    // bin 20 of the source, the thing that took it.
    void start(std::string const& touched, std::string const& taker = "walkplayer") {
        w.set_items("health 20 0 200 0\nend\n");
        w.add_cog("powerup.cog", "symbols\nmessage touched\nmessage taken\nend\ncode\n"
                                 "touched:\n" +
                                     touched +
                                     "    return;\n"
                                     "taken:\n    trace();\n    changeinv(getsourceref(), 20, 10);\n"
                                     "    return;\nend\n");
        level_text level;
        level.templates = {
            "walkplayer none type=player move=physics collide=1 size=0.1 movesize=0.05",
            "guard none type=actor move=physics collide=1 size=0.1 movesize=0.05",
            "medkit none type=item move=none collide=1 size=0.1 cog=powerup.cog",
        };
        level.things = {taker + " 0.5 1 0.5 0 0 0 0", "medkit 1 1 0.5 0 0 0 0"};
        w.start(level.build());
        w.trace.clear();
        // The player is made at the start (thing 0) as a thing of its own.
        taker_id = taker == "walkplayer" ? w.presenter().get_local_player_thing() : 0;
        w.thing(taker_id).vel = vec3(1, 0, 0);
    }

    int bin() { return w.presenter().get_inventory().get_inv(taker_id, 20); }

    int taker_id = -1;

    level_world w;
};

TEST_F(item_controller_test, an_item_touched_by_the_player_is_taken_once_and_fills_its_bin) {
    // The handler asks for the item twice on each touch; one taken message and 10 in the bin show
    // that just the first request counts.
    start("    takeitem(getsenderref(), getsourceref());\n    takeitem(getsenderref(), getsourceref());\n");
    int touches = 0;
    w.model().ecs.bus.add_handler<events::touched_thing>([&](events::touched_thing&) { ++touches; });
    w.step(40);
    EXPECT_GT(touches, 0);
    EXPECT_EQ(w.trace_lines(), (lines{"taken to 0 from thing 1 by thing " + std::to_string(taker_id) + " link -1"}));
    EXPECT_EQ(bin(), 10);
    EXPECT_EQ(count_of(w, flags::thing_type::item), 0) << "removed";
}

TEST_F(item_controller_test, an_item_taken_by_a_thing_that_is_not_a_player_stays) {
    start("    takeitem(getsenderref(), getsourceref());\n", "guard");
    w.step(40);
    EXPECT_TRUE(w.trace.empty());
    EXPECT_EQ(count_of(w, flags::thing_type::item), 1);
}

// A shooter (thing 0) at y = 0.5, a target (thing 1) at y = 1.5 and a bolt
// made at the shooter's place flying along +y toward the target and the
// y = 2 wall (surface 5). Hits by a bolt make a "blast" (explode), a "spark"
// (fleshhit) or a "smoke" (creatething).
struct shot {
    // An empty target leaves out thing 1 and its cog and frees the way to the wall. The bolt is
    // made after the level has started and gets its velocity, parent and typeflags then; extra is
    // added to the end of its template.
    void start(std::string const& target, int typeflags, bool from_shooter = false,
               std::string const& extra = "") {
        w.add_cog("wall.cog", tracing_cog({"damaged"}, "surface wall mask=0xfff\n"));
        w.add_cog("victim.cog", tracing_cog({"damaged"}, "thing victim mask=0xfff\n"));
        level_text level;
        level.templates = {
            "guard none type=actor move=physics collide=1 size=0.1 movesize=0.05 health=100",
            "crate none type=cog move=none collide=1 size=0.1 health=100",
            "medkit none type=item move=none collide=1 size=0.1 health=100",
            "blast none type=explosion",
            "spark none type=particle",
            "smoke none type=debris",
            "bolt none type=weapon move=physics collide=1 size=0.02 movesize=0.01 damage=30 damageclass=2 "
            "explode=blast fleshhit=spark creatething=smoke " +
                extra,
        };
        level.things = {"guard 1 0.5 1 0 0 0 0"};
        if (!target.empty()) {
            level.things.push_back(target + " 1 1.5 1 0 0 0 0");
        }
        level.cogs = {"wall.cog 5"};
        if (!target.empty()) {
            level.cogs.push_back("victim.cog 1");
        }
        w.start(level.build());
        w.trace.clear();
        // At 0.55 the bolt begins inside the shooter's radius of 0.1 around 0.5; at 0.75 it is
        // clear of it.
        vec3 const at = from_shooter ? vec3(1, 0.55f, 1) : vec3(1, 0.75f, 1);
        bolt = w.presenter().create_thing("bolt", 0, at, {});
        w.thing(bolt).vel = vec3(0, 2, 0);
        w.thing(bolt).parent_thing = 0;
        w.thing(bolt).typeflags = typeflags;
    }

    bool bolt_alive() {
        auto const* const t = w.model().find_thing(bolt);
        return t != nullptr && t->type == flags::thing_type::weapon;
    }

    level_world w;
    int bolt = -1;
};

// The base shot gives a test one world to start. The test with rows makes a shot of its own for
// each row instead, since health, trace and spawned things must start fresh.
class weapon_controller_test : public ::testing::Test, public shot {};

TEST_F(weapon_controller_test, a_bolt_hitting_a_thing_spawns_by_the_thing_s_type_and_damages_it) {
    struct row {
        char const* target;
        int typeflags;
        flags::thing_type spawned;
    };
    // An actor hit gives a spark unless 0x8 is set, which gives the blast; a crate gives smoke
    // unless 0x4 is set.
    std::vector<row> const rows = {
        {"guard", 0, flags::thing_type::particle},
        {"guard", 0x8, flags::thing_type::explosion},
        {"crate", 0, flags::thing_type::debris},
        {"crate", 0x4, flags::thing_type::explosion},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(std::string(r.target) + " " + std::to_string(r.typeflags));
        shot s;
        s.start(r.target, r.typeflags);
        auto& w = s.w;
        int const bolt = s.bolt;
        int steps = 0;
        while (s.bolt_alive() && steps < 60) {
            w.step();
            ++steps;
        }
        EXPECT_FALSE(s.bolt_alive());
        // The bolt moves 0.032 a step: from 0.75 it meets the target's near side at 1.4 after
        // about 20 steps, but the wall at 2 after about 39, so 30 tells them apart.
        EXPECT_LT(steps, 30) << "it hit the target, not the wall";
        EXPECT_EQ(count_of(w, r.spawned), 1);
        EXPECT_FLOAT_EQ(w.thing(1).health, 70.0f);
        ASSERT_EQ(w.trace.size(), 1u);
        EXPECT_EQ(w.trace_lines(), (lines{"damaged to 1 from thing 1 by thing " + std::to_string(bolt) +
                                          " link 0"}));
        EXPECT_EQ(w.trace[0].parameters[0].get_type(), type::floating);
        EXPECT_FLOAT_EQ(static_cast<float>(w.trace[0].parameters[0]), 30.0f);
        EXPECT_EQ(static_cast<int>(w.trace[0].parameters[1]), 2) << "the damage class as the flags";
    }
}

TEST_F(weapon_controller_test, a_bolt_hitting_the_wall_explodes_and_tells_the_wall_s_cog) {
    start("", 0x4);
    w.step(60);
    EXPECT_FALSE(bolt_alive());
    EXPECT_EQ(count_of(w, flags::thing_type::explosion), 1);
    ASSERT_EQ(w.trace.size(), 1u);
    EXPECT_EQ(w.trace_lines(),
              (lines{"damaged to 0 from surface 5 by thing " + std::to_string(bolt) + " link 0"}));
    EXPECT_EQ(w.trace[0].parameters[0].get_type(), type::floating);
    EXPECT_FLOAT_EQ(static_cast<float>(w.trace[0].parameters[0]), 30.0f);
    EXPECT_EQ(w.trace[0].parameters[1].get_type(), type::integer);
    EXPECT_EQ(static_cast<int>(w.trace[0].parameters[1]), 2);
}

TEST_F(weapon_controller_test, an_item_a_fellow_bolt_and_with_0x1_the_shooter_are_passed_through) {
    start("medkit", 0x1, true);
    w.step(20);
    EXPECT_TRUE(bolt_alive()) << "past the shooter and the item";
    EXPECT_FLOAT_EQ(w.thing(0).health, 100.0f);
    EXPECT_FLOAT_EQ(w.thing(1).health, 100.0f);

    int const fellow = w.presenter().create_thing("bolt", 0, w.thing(bolt).position, {});
    w.thing(fellow).parent_thing = 0;
    // The event is fired by hand, and the step after it gives a destroyed bolt the chance to
    // disappear; without that step the check would pass in either case.
    w.presenter().get_model().ecs.bus.fire_event(events::touched_thing(bolt, fellow));
    w.step();
    EXPECT_TRUE(bolt_alive()) << "two bolts of one shooter";
}

TEST_F(weapon_controller_test, without_0x1_the_shooter_is_hit) {
    start("", 0, true);
    w.model().ecs.bus.fire_event(events::touched_thing(bolt, 0));
    EXPECT_FLOAT_EQ(w.thing(0).health, 70.0f);
    EXPECT_EQ(count_of(w, flags::thing_type::particle), 1) << "its flesh hit";
    // A frame in which no time passes moves nothing, yet it removes what was destroyed, so the
    // bolt is gone without a further hit.
    w.presenter().update(tolm::utility::time(2000, 2000));
    EXPECT_FALSE(bolt_alive());
}

TEST_F(weapon_controller_test, a_bouncing_bolt_reflects_off_the_wall_once_and_loses_0x1) {
    start("", 0x80000 | 0x1);
    // About 39 steps go to the wall and the rest lead away from it, too few to come back to the
    // shooter, whom the bolt could hit once 0x1 is gone.
    w.step(50);
    ASSERT_TRUE(bolt_alive());
    EXPECT_LT(w.thing(bolt).vel.y(), 0.0f) << "reflected";
    EXPECT_EQ(w.thing(bolt).typeflags & 0x1, 0);
    EXPECT_TRUE(w.trace.empty()) << "nothing damaged";
    // Moving away, a touch changes nothing.
    vec3 const away = w.thing(bolt).vel;
    // The bolt may still touch the wall just after the bounce; reflecting again would turn it back
    // into the wall.
    w.model().ecs.bus.fire_event(events::touched_surface(bolt, 5));
    EXPECT_EQ(w.thing(bolt).vel, away);
}

TEST_F(weapon_controller_test, the_damage_fade_reaches_the_minimum_at_the_end_and_never_passes_it) {
    start("", 0x4000, false, "timer=0.1 mindamage=20");
    // Standing still, the bolt meets nothing and ends by its timer, so the fade runs its full
    // length.
    w.thing(bolt).vel = vec3(0, 0, 0);
    float last = w.thing(bolt).damage;
    float seen = last;
    for (int i = 0; i < 10 && bolt_alive(); ++i) {
        w.step();
        // The thing cannot be read once the timer has removed it, at 0.1 s, which lies in the
        // seventh step; seen then keeps the last damage of the living bolt.
        if (!bolt_alive()) {
            break;
        }
        seen = w.thing(bolt).damage;
        EXPECT_LE(seen, last);
        EXPECT_GE(seen, 20.0f) << "step " << i;
        last = seen;
    }
    EXPECT_FLOAT_EQ(seen, 20.0f);
}

} // namespace
