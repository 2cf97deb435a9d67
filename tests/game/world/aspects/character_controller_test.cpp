/*
 * Drops an actor into a room with a floor, a step, a shelf and a lift and checks how it lands,
 * walks, falls, jumps, rides, dies and draws its saber. Each test calls start() with the walker's
 * place before it touches the world, and settle() where it needs the walker standing. Contact
 * shows in attach_flags: 0 in the air, 0x1 on a surface, 0x2 on a thing. Messages to cogs collect
 * in w.trace and events in log; a log entry carries the length of the trace at that moment, which
 * gives the order across both.
 */
#include "game/content/loaders/sample_assets.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/events/standing_material_changed.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/verb_registrar.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;
namespace events = tolm::game::world::events;
namespace components = tolm::game::world::components;

// One room whose floor (surface 2) is earth. The walker (thing 0) is an
// actor of radius 0.1 under gravity whose model stands it 0.2 above the
// ground; a slab is a standable flat triangle over x, y from its position to
// one unit on (x + y under one unit past it): the step (thing 1) 0.08 above
// the floor at (1, 0.5), the shelf (thing 2) 0.5 above it at (0, 1), the lift
// (thing 3, metal) on a path from 0.5 up to 1.2 at (1, 1). A cog traces
// "entered", "exited" and "killed" of the floor (link 1), the step (2), the
// shelf (3), the lift (4) and the walker (5); the events of the walker are
// logged with the number of messages traced before them.
class character_controller_test : public ::testing::Test {
protected:
    character_controller_test() {
        std::string walker = tolm::test::triangle_model("plain.mat");
        // The 19 characters replaced are the length of the text searched for. If the model text
        // lacked it, find would answer npos and replace would throw, so the fixture cannot go on
        // with a wrong height.
        walker.replace(walker.find("INSERT OFFSET 0 0 0"), 19, "INSERT OFFSET 0 0 0.2");
        w.add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build());
        w.add_file("3do/walker.3do", walker);
        w.add_file("3do/slab.3do", tolm::test::triangle_model("plain.mat"));
        w.add_cog("ground.cog",
                  tracing_cog({"entered", "exited", "killed"},
                              "surface floor linkid=1 mask=0xfff\nthing step linkid=2 mask=0xfff\n"
                              "thing shelf linkid=3 mask=0xfff\nthing lift linkid=4 mask=0xfff\n"
                              "thing walker linkid=5 mask=0xfff\n"));
    }

    void start(vec3 const& at) {
        level_text level;
        level.templates = {
            "walker none type=actor move=physics collide=1 size=0.1 movesize=0.05 physflags=0x1 "
            "model3d=walker.3do",
            "slab none type=cog move=none collide=3 size=1 model3d=slab.3do thingflags=0x40",
            "lift slab move=path thingflags=0x400040 frame=(1/1/0.5:0/0/0) frame=(1/1/1.2:0/0/0)"};
        level.things = {"walker " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
                            std::to_string(at.z()) + " 0 0 0 0",
                        "slab 1 0.5 0.08 0 0 0 0", "slab 0 1 0.5 0 0 0 0", "lift 1 1 0.5 0 0 0 0"};
        // The numbers fill the cog's symbols in order: floor is surface 2, step, shelf and lift
        // are things 1, 2 and 3, and walker is thing 0.
        level.cogs = {"ground.cog 2 1 2 3 0"};
        w.start(level.build());
        w.model().surfaces[2].surface_flags |= 0x1 | 0x80000;
        auto& bus = w.model().ecs.bus;
        // An entry such as "landed after 1" says that one message had been traced when the event
        // fired. The handlers are added after the start, so events from loading are not logged.
        auto const logged = [this](std::string const& what) {
            log.push_back(what + " after " + std::to_string(w.trace.size()));
        };
        bus.add_handler<events::standing_material_changed>([logged](events::standing_material_changed& e) {
            if (e.thing == 0) {
                logged("material " + std::to_string(static_cast<int>(e.material)));
            }
        });
        bus.add_handler<events::landed>([logged](events::landed& e) {
            if (e.thing == 0) {
                logged("landed");
            }
        });
        bus.add_handler<events::jumped>([logged](events::jumped& e) {
            if (e.thing == 0) {
                logged("jumped");
            }
        });
    }

    // Steps until the walker stands (or the count runs out).
    void settle(int count = 120) {
        for (int k = 0; k < count && w.thing(0).attach_flags == 0; ++k) {
            w.step();
        }
        // Contact comes before rest: these 30 steps, 0.48 s, give the spring time to bring the
        // walker to its height over the ground.
        w.step(30);
    }

    components::thing& walker() { return w.thing(0); }

    level_world w;
    lines log;
};

TEST_F(character_controller_test, a_falling_actor_lands_on_the_floor_with_its_messages_and_events) {
    start({0.5f, 0.5f, 1.0f});
    EXPECT_FALSE(w.model().ecs.find_component<components::character>(0).empty()) << "actors are characters";
    EXPECT_TRUE(w.model().ecs.find_component<components::character>(1).empty());
    settle();
    EXPECT_EQ(walker().attach_flags, 0x1);
    EXPECT_EQ(walker().attached_surface, 2);
    EXPECT_EQ(w.trace_lines(), lines{"entered to 0 from surface 2 by thing 0 link 1"});
    EXPECT_EQ(log, (lines{"material 2 after 1", "landed after 1"})) << "entered, earth, landed";
    EXPECT_NEAR(walker().position.z(), 0.2f, 1e-3f) << "held at its insert offset";

    // 0.01 too high, the spring pulls it down at 20 times that.
    walker().position.z() = 0.21f;
    walker().vel = vec3();
    w.step();
    EXPECT_NEAR(walker().vel.z(), -0.2f, 1e-4f);
    EXPECT_EQ(w.trace.size(), 1u) << "standing on, nothing sent again";
}

TEST_F(character_controller_test, an_actor_walks_up_a_step_and_down_again_without_falling) {
    start({0.5f, 0.7f, 0.3f});
    settle();
    walker().thrust = vec3(1, 0, 0);
    std::vector<float> heights;
    int fell = 0;
    for (int k = 0; k < 100; ++k) {
        w.step();
        // The ground changes from floor to slab and back, and a single step without ground between
        // them would count as a fall.
        fell += walker().attach_flags == 0 ? 1 : 0;
        // At y = 0.7 the walker crosses the slab 0.2 inside its edge, so the slab lies under x
        // from 1 to 1.8; this window is well on it, and the 1.85 below is past it.
        if (walker().position.x() > 1.3f && walker().position.x() < 1.4f) {
            heights.push_back(walker().position.z());
        }
    }
    EXPECT_EQ(fell, 0);
    ASSERT_FALSE(heights.empty());
    EXPECT_NEAR(heights.back(), 0.28f, 0.01f) << "on the step";
    EXPECT_GT(walker().position.x(), 1.85f);
    EXPECT_NEAR(walker().position.z(), 0.2f, 0.01f) << "down on the floor past the step";
    EXPECT_EQ(w.trace_lines(), (lines{"entered to 0 from surface 2 by thing 0 link 1",
                                      "entered to 0 from thing 1 by thing 0 link 2",
                                      "entered to 0 from surface 2 by thing 0 link 1"}))
        << "what it steps off hears nothing";
    EXPECT_EQ(log,
              (lines{"material 2 after 1", "landed after 1", "material 1 after 2", "material 2 after 3"}));
}

TEST_F(character_controller_test, an_actor_walking_off_a_ledge_falls_and_lands) {
    start({0.3f, 1.2f, 1.0f});
    settle();
    EXPECT_EQ(walker().attach_flags, 0x2) << "on the shelf";
    EXPECT_NEAR(walker().position.z(), 0.7f, 1e-2f);
    walker().thrust = vec3(0, -1, 0);
    for (int k = 0; k < 60 && walker().attach_flags != 0; ++k) {
        w.step();
    }
    EXPECT_EQ(walker().attach_flags, 0) << "off the shelf's edge it falls";
    walker().thrust = vec3();
    settle();
    EXPECT_EQ(walker().attach_flags, 0x1);
    EXPECT_NEAR(walker().position.z(), 0.2f, 1e-2f);
    // In contrast to walking off the step, a fall sends "exited" to the ground left behind; the
    // material becomes 0 while nothing is underfoot.
    EXPECT_EQ(w.trace_lines(), (lines{"entered to 0 from thing 2 by thing 0 link 3",
                                      "exited to 0 from thing 2 by thing 0 link 3",
                                      "entered to 0 from surface 2 by thing 0 link 1"}));
    EXPECT_EQ(log, (lines{"material 1 after 1", "landed after 1", "material 0 after 2", "material 2 after 3",
                          "landed after 3"}));
}

TEST_F(character_controller_test, a_jump_leaves_the_floor_and_the_next_update_falls) {
    start({0.5f, 0.5f, 0.3f});
    settle();
    log.clear();
    // An upward thrust on a standing actor is what makes it jump; it is cleared after one step so
    // that the jump is a single push.
    walker().thrust = vec3(0, 0, 1.5f);
    w.step();
    walker().thrust = vec3();
    EXPECT_EQ(walker().attach_flags, 0);
    EXPECT_GT(walker().vel.z(), 1.4f);
    EXPECT_EQ(w.trace_lines(1), lines{"exited to 0 from surface 2 by thing 0 link 1"});
    // The log was cleared but the trace was not, so the counts go on: jumped fires while "entered"
    // is the one message traced, before "exited" becomes the second.
    EXPECT_EQ(log, (lines{"jumped after 1", "material 0 after 2"}));
    w.step(5);
    EXPECT_GT(walker().position.z(), 0.25f) << "in the air";
    settle();
    EXPECT_EQ(log.back(), "landed after 3");
}

TEST_F(character_controller_test, an_elevator_carries_the_actor_standing_on_it) {
    start({1.2f, 1.2f, 1.0f});
    settle();
    EXPECT_EQ(walker().attach_flags, 0x2);
    EXPECT_EQ(walker().attached_thing, 3);
    EXPECT_EQ(log, (lines{"material 3 after 1", "landed after 1"})) << "the lift is metal";
    // Frame 1 is the second frame of the template, at 1.2. The lift rises by 0.7, and the walker,
    // standing 0.2 above it, goes from 0.7 to 1.4.
    w.presenter().move_to_frame({3, w.thing(3)}, 1, 8);
    w.step(80);
    EXPECT_EQ(w.thing(3).position, vec3(1, 1, 1.2f));
    EXPECT_NEAR(walker().position.z(), 1.4f, 0.01f);
    EXPECT_NEAR(walker().position.x(), 1.2f, 0.01f);
    EXPECT_EQ(walker().attach_flags, 0x2);
}

TEST_F(character_controller_test, a_killed_actor_hears_it_and_becomes_a_corpse) {
    start({0.5f, 0.5f, 0.3f});
    // Fired straight on the bus, so the test needs no damage: thing 0 is killed and thing 3 is the
    // killer. The handlers run before fire_event returns, which is why the type can be read at
    // once.
    w.model().ecs.bus.fire_event(events::killed(0, 3));
    EXPECT_EQ(walker().type, tolm::flags::thing_type::corpse);
    EXPECT_EQ(w.trace_lines().back(), "killed to 0 from thing 0 by thing 3 link 5");
    // Things that are not characters are not made corpses.
    w.model().ecs.bus.fire_event(events::killed(1, 3));
    EXPECT_EQ(w.thing(1).type, tolm::flags::thing_type::cog);
}

TEST_F(character_controller_test, sabers_ease_out_and_in_and_reach_their_ends) {
    start({0.5f, 0.5f, 0.3f});
    auto& t = walker();
    t.saber_flags = 0x5;
    t.saber_extension = 0.0f;
    w.step();
    // The gap is 0.1, and 0.1 times 6 times 0.016 s is 0.0096.
    EXPECT_NEAR(t.saber_extension, 0.0096f, 1e-6f) << "6 times the gap per second";
    // Each step leaves 90.4 percent of the gap, so easing alone approaches the end without
    // arriving; the controller has to set the end itself. The lengths span some 32 powers of ten,
    // so a fixed tolerance that suits one of them would show up on another.
    for (float const length : {0.1f, 1e-3f, 123.4f, 1e-30f}) {
        t.saber_length = length;
        t.saber_flags = 0x5;
        t.saber_extension = 0.0f;
        int steps = 0;
        for (; steps < 1000 && (t.saber_flags & 0x4) != 0; ++steps) {
            w.step();
        }
        EXPECT_EQ(t.saber_flags, 0x1) << length << ": the easing out ends";
        EXPECT_EQ(t.saber_extension, length) << length;
        EXPECT_LT(steps, 400) << length;
        // 0x9 is lit and retracting; when the extension reaches 0 both bits go.
        t.saber_flags = 0x9;
        for (steps = 0; steps < 1000 && (t.saber_flags & 0x8) != 0; ++steps) {
            w.step();
        }
        EXPECT_EQ(t.saber_flags, 0) << length << ": sheathed, the saber is off";
        EXPECT_EQ(t.saber_extension, 0.0f) << length;
        EXPECT_LT(steps, 400) << length;
    }
    t.saber_flags = 0x4;
    w.step();
    EXPECT_EQ(t.saber_flags, 0) << "an unlit saber neither extends nor retracts";
    EXPECT_EQ(t.saber_extension, 0.0f);
}

} // namespace
