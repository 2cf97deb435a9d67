/*
 * Runs whole levels through the level presenter and checks what a start, a step and a teardown do
 * to the model and the cogs. The tests fill a level_world with scripts, items and a level text,
 * start it, and then read the model, the printed lines or the trace of cog messages. Scripts and
 * items have to be in place before start, which sends the startup and loading messages. The update
 * tests share one log between an aspect and a handler of destroyed events, so the order of the two
 * within a step can be read from it.
 */
#include "base/events/destroyed.hpp"
#include "base/utility/aspect.hpp"
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;

// The trace line of a message that has no sender, no source and no link, such as "startup to 4
// from none -1 by none -1 link -1".
std::string from_nobody(std::string const& message, int cog) {
    return message + " to " + std::to_string(cog) + " from none -1 by none -1 link -1";
}

TEST(level_presenter_start, sends_startup_to_each_new_instance_then_loading_to_all) {
    level_world w;
    w.add_cog("a.cog", tracing_cog({"startup", "loading", "timer"}));
    w.add_cog("b.cog", tracing_cog({"startup", "loading"}));
    w.add_cog("class.cog", tracing_cog({"startup", "loading"}));
    w.add_cog("bin.cog", tracing_cog({"startup", "loading"}));
    // A startup handler that destroys a thing: gone by the end of the start.
    w.add_cog("doom.cog", "symbols\nmessage startup\nend\ncode\nstartup: destroything(1); return;\nend\n");
    // Only the health bin names a cog, so the items add a single instance.
    w.set_items("health 20 0 200 0 cog=bin.cog\nfists 3 0 1 0x4\nend\n");
    level_text level;
    level.templates = {"classy none type=debris cog=class.cog", "walkplayer none type=player"};
    level.things = {"classy 1 1 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0", "classy 1 1 1 0 0 0 0"};
    level.cogs = {"a.cog", "nosuch.cog", "b.cog", "doom.cog"};
    w.start(level.build());

    // Level cogs take the first slots, a missing script leaving its slot
    // empty; the class cog and the bin cog follow in the order needed.
    EXPECT_EQ(w.trace_lines(),
              (lines{from_nobody("startup", 4), from_nobody("startup", 5), from_nobody("startup", 0),
                     from_nobody("startup", 2), from_nobody("loading", 0), from_nobody("loading", 2),
                     from_nobody("loading", 4), from_nobody("loading", 5)}));
    // Startup reaches the class and bin cogs, 4 and 5, before the level cogs, while loading goes
    // by slot number. The doom cog in slot 3 traces nothing.
    auto& m = w.model();
    // Four slots for the level's cogs, the empty one included, plus one for the class cog and one
    // for the bin cog. The two classy things share a class cog.
    EXPECT_EQ(m.script_model.instances.size(), 6u);
    EXPECT_EQ(m.script_model.instances[1].first, nullptr);
    EXPECT_EQ(m.level_time, 0.0);
    EXPECT_EQ(m.game_time, 0.0);
    // Thing 1 is what remains at the player start, not the player, who is numbered after the three
    // placed things.
    EXPECT_EQ(m.find_thing(1), nullptr);
    EXPECT_EQ(w.steps, 0);
}

TEST(level_presenter_start, placed_things_take_their_numbers_and_the_player_comes_last) {
    level_world w;
    level_text level;
    level.rooms = 2;
    level.templates = {"actor none type=actor health=40", "walkplayer none type=player health=70",
                       "door none type=cog"};
    level.things = {"actor 1 1 1 0 0 0 0", "walkplayer 3 1 0.5 0 90 0 1", "door 1 1 1 0 0 0 0"};
    w.start(level.build());

    auto& m = w.model();
    EXPECT_EQ(m.get_thing(0).type, tolm::flags::thing_type::actor);
    EXPECT_EQ(m.get_thing(0).object_data.thing, 0);
    // The placed player leaves a thing of "none" at its place.
    EXPECT_EQ(m.get_thing(1).type, tolm::flags::thing_type::ghost);
    EXPECT_EQ(m.get_thing(1).position, vec3(3, 1, 0.5f));
    // Room 1 spans x from 2 to 4, so the start at x 3 lies in sector 1, as its line in the level
    // text says.
    EXPECT_EQ(m.get_thing(1).sector, 1);
    EXPECT_EQ(m.get_thing(2).type, tolm::flags::thing_type::cog);
    ASSERT_EQ(m.player_starts.size(), 1u);
    // The start is a pointer to the placed thing in the level asset, not to a thing of the model.
    EXPECT_EQ(m.player_starts[0], &w.level->things[1]);
    EXPECT_EQ(m.current_player_start, 0);
    EXPECT_EQ(m.local_player, 3);
    EXPECT_EQ(w.presenter().get_local_player_thing(), 3);
    auto const& player = m.get_thing(3);
    EXPECT_EQ(player.type, tolm::flags::thing_type::player);
    EXPECT_EQ(player.health, 70.0f);
    EXPECT_EQ(player.sector, 1);
    EXPECT_EQ(player.orient, w.level->things[1].orient);
    EXPECT_EQ(w.presenter().get_camera().get_primary_focus(0), 3);
    EXPECT_EQ(w.presenter().get_camera().get_primary_focus(1), 3);
}

TEST(level_presenter_start, a_level_without_a_player_start_runs_without_a_local_player) {
    level_world w;
    w.add_cog("a.cog", "symbols\nmessage startup\nmessage pulse\nend\ncode\n"
                       "startup: setpulse(0.01); printint(getlocalplayerthing()); return;\n"
                       "pulse: sendmessage(getselfcog(), 27); return;\nend\n");
    level_text level;
    level.templates = {"crate none type=debris"};
    level.things = {"crate 1 1 1 0 0 0 0"};
    level.cogs = {"a.cog"};
    w.start(level.build());
    // The pulse of 0.01 s is shorter than a 16 ms step, so the cog has pulses to handle in these
    // steps while there is no player.
    w.step(3);
    EXPECT_EQ(w.model().local_player, -1);
    EXPECT_TRUE(w.model().player_starts.empty());
    EXPECT_EQ(w.presenter().get_camera().get_primary_focus(0), -1);
    // The one line comes from startup, where the script's call for the local player gives -1.
    EXPECT_EQ(w.lines(), (lines{"-1"}));
}

// Records its updates in a shared log.
class logging_aspect : public tolm::utility::aspect {
public:
    // Takes the component system because emplace_aspect passes it ahead of the caller's own
    // arguments. The aspect has no use for it.
    explicit logging_aspect(tolm::utility::component_system&, std::vector<std::string>& log) : log(log) {}
    void update(tolm::utility::time) override { log.push_back("aspects"); }

private:
    std::vector<std::string>& log;
};

class level_presenter_update : public ::testing::Test {
protected:
    // Leaves the player start as thing 0, crates as things 1 to 6 and the player as 7. The aspect
    // and the handler are added after the start, so the log holds only what later steps do.
    level_presenter_update() {
        level_text level;
        level.rooms = 2;
        level.templates = {"walkplayer none type=player", "crate none type=debris"};
        level.things = {"walkplayer 1 1 1 0 0 0 0"};
        for (int i = 0; i < 6; ++i) {
            level.things.push_back("crate 1 1 1 0 0 0 0");
        }
        w.start(level.build());
        w.model().ecs.emplace_aspect<logging_aspect>(log);
        w.model().ecs.bus.add_handler<tolm::events::destroyed>(
            [this](tolm::events::destroyed& e) { log.push_back("destroyed " + std::to_string(e.entity)); });
    }

    level_world w;
    std::vector<std::string> log;
};

TEST_F(level_presenter_update, destroys_the_queued_things_after_the_aspects_lowest_first) {
    auto& p = w.presenter();
    w.thing(4).parent_thing = 5;
    w.thing(3).parent_thing = 2;
    // Id 5 is queued twice, and -1, 99 and 1000 name no thing. Only 2 and 5 may be destroyed, each
    // once.
    for (int id : {5, 2, 5, -1, 99, 1000}) {
        p.destroy_thing(id);
    }
    // Queued things stay usable until the end of the step.
    EXPECT_NE(w.model().find_thing(5), nullptr);
    w.step();
    EXPECT_EQ(log, (lines{"aspects", "destroyed 2", "destroyed 5"}));
    EXPECT_EQ(w.model().find_thing(2), nullptr);
    EXPECT_EQ(w.model().find_thing(5), nullptr);
    // Destroying a parent clears the link in its children, so they do not point at an id that may
    // soon be given to a new thing.
    EXPECT_EQ(w.thing(4).parent_thing, -1);
    EXPECT_EQ(w.thing(3).parent_thing, -1);

    // Ids already gone, queued again, are passed over; the last released id
    // is the first given out again.
    p.destroy_thing(5);
    w.step();
    // Three lines from the first step and one more "aspects": the stale id 5 sends no second
    // destroyed event.
    EXPECT_EQ(log.size(), 4u);
    // Template 2 is crate, after "none" and walkplayer. Ids 2 and 5 were released in that order,
    // so 5 comes back first.
    EXPECT_EQ(p.create_thing(2, 0, {1, 1, 1}, {}), 5);
    EXPECT_EQ(p.create_thing(2, 0, {1, 1, 1}, {}), 2);
}

TEST_F(level_presenter_update, a_destroyed_handler_that_queues_a_thing_has_it_destroyed_a_step_later) {
    w.model().ecs.bus.add_handler<tolm::events::destroyed>([this](tolm::events::destroyed& e) {
        if (e.entity == 3) {
            // Runs while the step is working through its queue. The new ids wait for the next
            // step, so a handler cannot lengthen the pass that called it.
            w.presenter().destroy_thing(1);
            w.presenter().destroy_thing(4);
        }
    });
    w.presenter().destroy_thing(3);
    w.step();
    EXPECT_EQ(log, (lines{"aspects", "destroyed 3"}));
    w.step();
    EXPECT_EQ(log, (lines{"aspects", "destroyed 3", "aspects", "destroyed 1", "destroyed 4"}));
}

TEST_F(level_presenter_update, advances_the_clocks_and_fades_the_tint) {
    auto& m = w.model();
    m.dynamic_tint = {0.5f, 0.0f, 1.0f};
    w.step();
    // The tint loses a share equal to the step's seconds: 0.5 * (1 - 0.016) is 0.492, and 1
    // becomes 0.984.
    EXPECT_FLOAT_EQ(m.dynamic_tint[0], 0.492f);
    EXPECT_EQ(m.dynamic_tint[1], 0.0f);
    EXPECT_FLOAT_EQ(m.dynamic_tint[2], 0.984f);
    EXPECT_DOUBLE_EQ(m.level_time, 0.016);
    EXPECT_DOUBLE_EQ(m.game_time, 0.016);
    EXPECT_FLOAT_EQ(w.presenter().get_game_time(), 0.016f);

    // A step longer than a second clears it; a tint that is not a number
    // fades to 0 as well.
    m.dynamic_tint = {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.25f};
    // The step runs from 2000 to 5000 ms, 3 s. The factor 1 - 3 would be negative, so the tint has
    // to stop at 0.
    w.presenter().update(tolm::utility::time(5000, 2000));
    EXPECT_EQ(m.dynamic_tint, (std::array<float, 3>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(m.level_time, 3.016);
}

TEST(level_presenter_teardown, a_level_with_busy_cogs_runs_a_hundred_steps_and_stops) {
    level_world w;
    // Keeps timers, pulses, a sleeping handler and messages to itself going at once. Each pulse
    // makes a crate, destroys the thing numbered one below it, sleeps, and then damages the new
    // crate.
    w.add_cog("busy.cog",
              "symbols\ntemplate crate=crate local\nint made local\nmessage startup\nmessage pulse\n"
              "message timer\nmessage user0\nend\ncode\n"
              "startup: setpulse(0.032); settimer(0.05); settimerex(0.1, 1, 2, 3); return;\n"
              "pulse: made = createthingatpos(crate, 0, '1 1 1', '0 0 0'); destroything(made - 1);\n"
              "  sleep(0.02); damagething(made, 10, 0, -1); return;\n"
              "timer: sendmessageex(getselfcog(), user0, 1, 2, 3, 4); settimer(0.05); return;\n"
              "user0: returnex(getparam(0)); return;\nend\n");
    w.add_cog("class.cog", tracing_cog({"damaged", "startup"}));
    level_text level;
    level.rooms = 2;
    level.templates = {"walkplayer none type=player", "crate none type=debris cog=class.cog"};
    level.things = {"walkplayer 1 1 1 0 0 0 0", "crate 1 1 1 0 0 0 0"};
    // The same script fills two slots, so two instances make and destroy things among each other's
    // ids.
    level.cogs = {"busy.cog", "busy.cog"};
    w.start(level.build());
    // A hundred steps of 16 ms are 1.6 s, time for about 50 pulses of 0.032 s in each instance.
    w.step(100);
    EXPECT_GT(w.trace.size(), 50u);
    // Ends the level while the cogs still have pulses and timers set. It comes last because the
    // level is gone afterwards.
    w.state.current.reset();
}

} // namespace
