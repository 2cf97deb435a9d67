/*
 * Records, through a verb of its own, which message the running activation handles before and
 * after sleeps, nested sends and countdowns.
 */
#include "script_world.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::script_world;

// The running activation names the message it handles, also after a sleep
// and for the countdowns' messages.
TEST(script_continuation, carries_the_message_it_handles) {
    script_world w;
    std::vector<int> seen;
    w.verbs.add_verb<void, 0, scripts::script_presenter>("seen", [&](scripts::script_presenter& p) {
        seen.push_back(static_cast<int>(p.get_running_continuation().message));
    });
    script const& s = w.compile("startup: seen(); sleep(0.01); seen(); settimer(0.01); return;\n"
                                "user2: seen(); sendmessage(getselfcog(), user3); seen(); return;\n"
                                "user3: seen(); return;\n"
                                "timer: seen(); return;",
                                "message startup\nmessage user2\nmessage user3\nmessage timer\n");
    w.add_instance(s);
    w.send(0, message_id::startup);
    w.send(0, message_id::user2);
    w.step(3);
    // Startup logs 3 and sleeps; user2 logs 29, user3 inside it 30, then user2 again 29. Step 1
    // wakes startup, which logs 3 and sets the timer; step 2 logs 4.
    EXPECT_EQ(seen, (std::vector<int>{3, 29, 30, 29, 3, 4}));
}
