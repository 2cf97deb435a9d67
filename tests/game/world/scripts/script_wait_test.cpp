/*
 * Runs small cog scripts in a test world to check handlers suspended by waitforstop, and messages
 * sent while the lists of things and script instances are still growing. The waiting tests share a
 * level with one door and two cogs: send runs a handler up to its wait, arrive stands in for the
 * door coming to rest, and the printed numbers show who ran and when. The last test builds its own
 * level and compares trace lines, because there the order and the receivers of startup and loading
 * are what counts.
 */
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/scripts/script_presenter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::cog::message_id;
using tolm::cog::vm::value;
using tolm::flags::message_type;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;

// A handler that prints n, waits for the door (thing 0) and prints n + 1;
// "arrived" prints n + 2.
std::string waiter(int n) {
    // waiter(10) prints 10 before the wait, 11 after it and 12 on arrival; with 20 for the other
    // cog, each printed number names both the cog and the stage it reached.
    std::string const a = std::to_string(n);
    return "symbols\nthing door\nmessage user0\nmessage arrived\nend\ncode\n"
           "user0: printint(" +
           a + "); waitforstop(door); printint(" + std::to_string(n + 1) +
           "); return;\n"
           "arrived: printint(" +
           std::to_string(n + 2) + "); return;\nend\n";
}

class script_wait_test : public ::testing::Test {
protected:
    script_wait_test() {
        // The 0 after each cog name below fills its door symbol, so both cogs wait for the same
        // thing.
        w.add_cog("w0.cog", waiter(10)).add_cog("w1.cog", waiter(20));
        level_text level;
        level.templates = {"door none type=cog"};
        level.things = {"door 1 1 1 0 0 0 0"};
        level.cogs = {"w0.cog 0", "w1.cog 0"};
        w.start(level.build());
    }

    // Starts one cog's user0 handler, which runs up to its wait before this returns. The order of
    // these calls is therefore the order in which the cogs begin to wait.
    void send(int cog) {
        w.presenter().get_scripts().send_message(cog, message_id::user0, -1, -1, message_type::none, -1,
                                                 message_type::none, value(0), value(0), value(0), value(0));
    }

    void arrive(int thing) {
        auto& scripts = w.presenter().get_scripts();
        // The message goes out before the waiters are woken, so the "arrived" numbers come ahead
        // of the resumed ones.
        scripts.send_message_to_linked(message_id::arrived, thing, message_type::thing, -1,
                                       message_type::none, value(0), value(0), value(0), value(0));
        scripts.resume_wait_for_stop(thing);
    }

    level_world w;
};

TEST_F(script_wait_test, waiting_handlers_resume_after_the_arrival_in_the_order_they_began_to_wait) {
    send(1);
    send(0);
    EXPECT_EQ(w.lines(), (lines{"20", "10"}));
    // Passing time wakes nobody: a handler resumed here would print 21 or 11 ahead of the 12 in
    // the next list.
    w.step(5);
    arrive(0);
    // "arrived" reaches the cogs by number (12, then 22), while the waits end in the order they
    // began: cog 1 was sent to first, so 21 precedes 11.
    EXPECT_EQ(w.lines(), (lines{"20", "10", "12", "22", "21", "11"}));
    EXPECT_TRUE(w.model().script_model.call_stack.empty());
    // Each resumes once.
    arrive(0);
    // The second arrival adds just 12 and 22 to the six lines; a wait left behind would add a
    // ninth.
    EXPECT_EQ(w.lines().size(), 8u);
}

TEST_F(script_wait_test, a_handler_that_waits_for_no_thing_goes_on) {
    auto& m = w.model();
    auto& slot = *m.script_model.instances[0].first;
    // Overwrites the door symbol of cog 0 in its heap before the handler runs. With -1 the wait
    // must return at once and register no waiter, since no arrival could ever end it.
    slot.heap[slot.get_script().symbols.get_symbol_index("door")] = value(-1);
    send(0);
    EXPECT_EQ(w.lines(), (lines{"10", "11"}));
    EXPECT_TRUE(m.script_model.waiters.begin() == m.script_model.waiters.end());
}

TEST_F(script_wait_test, the_waits_for_a_destroyed_thing_end_with_it) {
    send(0);
    w.presenter().destroy_thing(0);
    // The step carries the destruction out and frees id 0, which the next created thing then
    // takes.
    w.step();
    // The id goes to a new thing; its arrival wakes nobody.
    int const reused = w.presenter().create_thing(1, 0, {1, 1, 1}, {});
    EXPECT_EQ(reused, 0);
    // Had the wait been kept under id 0, this would resume the old handler and print 11.
    w.presenter().get_scripts().resume_wait_for_stop(0);
    EXPECT_EQ(w.lines(), (lines{"10"}));
}

// Handlers that create things and instances while the engine walks its
// lists: a class cog's startup creates a thing of another class while the
// level's things are placed, and a level cog's "loading" creates one of a
// third while "loading" goes to every instance.
TEST(script_walks, instances_made_during_startup_and_loading_get_their_messages) {
    level_world w;
    w.add_cog("spawner.cog",
              "symbols\ntemplate crate=crate local\nmessage startup\nmessage loading\nend\ncode\n"
              "startup: trace(); createthingatpos(crate, 0, '1 1 1', '0 0 0'); return;\n"
              "loading: trace(); return;\nend\n");
    w.add_cog("crate.cog", tracing_cog({"startup", "loading"}));
    w.add_cog("late_class.cog", tracing_cog({"startup", "loading"}));
    // The creation sits in "loading" here, not in "startup", so the new class instance appears
    // while that message is being handed round.
    w.add_cog("late.cog", "symbols\ntemplate late=late local\nmessage startup\nmessage loading\nend\ncode\n"
                          "startup: trace(); return;\n"
                          "loading: trace(); createthingatpos(late, 0, '1 1 1', '0 0 0'); return;\nend\n");
    level_text level;
    level.templates = {"spawner none type=cog cog=spawner.cog", "crate none type=debris cog=crate.cog",
                       "late none type=debris cog=late_class.cog", "walkplayer none type=player"};
    level.things = {"spawner 1 1 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0", "crate 1 1 1 0 0 0 0"};
    level.cogs = {"late.cog"};
    w.start(level.build());

    // Instance 0 is the level cog, 1 the spawner's class, 2 the crate's and 3 the late one's. The
    // startup of 1 makes a crate, which starts 2; the crate placed later shares that instance and
    // causes no second startup. The loading of 0 starts 3 in the middle of the walk, and the walk
    // still reaches 3 at its end.
    EXPECT_EQ(
        w.trace_lines(),
        (lines{"startup to 1 from none -1 by none -1 link -1", "startup to 2 from none -1 by none -1 link -1",
               "startup to 0 from none -1 by none -1 link -1", "loading to 0 from none -1 by none -1 link -1",
               "startup to 3 from none -1 by none -1 link -1", "loading to 1 from none -1 by none -1 link -1",
               "loading to 2 from none -1 by none -1 link -1",
               "loading to 3 from none -1 by none -1 link -1"}));
    // The thing placed first keeps number 0; the one made by its class cog
    // takes 1, and the things placed after it move up.
    auto& m = w.model();
    EXPECT_EQ(m.get_thing(0).type, tolm::flags::thing_type::cog);
    EXPECT_EQ(m.get_thing(1).position, (tolm::math::vector<3, float>(1, 1, 1)));
    EXPECT_EQ(m.get_thing(1).type, tolm::flags::thing_type::debris);
    // The walkplayer line leaves a ghost at 2 and the placed crate becomes 3. The player comes
    // after all placed things as 4, and the thing made during "loading" is 5.
    EXPECT_EQ(m.get_thing(2).type, tolm::flags::thing_type::ghost);
    EXPECT_EQ(m.get_thing(3).type, tolm::flags::thing_type::debris);
    EXPECT_EQ(m.local_player, 4);
    EXPECT_NE(m.find_thing(5), nullptr);
}

} // namespace
