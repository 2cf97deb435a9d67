/*
 * Tests which cogs hear a message that a thing, sector or surface sends to whatever is linked to
 * it, in which order, and under which link number. The cogs record each message they receive, so a
 * test sends one and compares the new trace lines. A thing's capture cog comes first, then its
 * class cog, then the level cogs by number with their first matching symbol. Links can carry a
 * mask that is checked against the type of the source thing. Capture and class cogs are told link
 * -1, as no symbol of theirs was matched.
 */
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/scripts/script_presenter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tolm::cog::message_id;
using tolm::cog::vm::value;
using tolm::flags::message_type;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;

// Things 0 and 3 are actors, thing 1 has the class cog (instance 3), thing
// 2 stands in for the player start, thing 4 is the player. Level cog 0
// links thing 0 for players only, thing 1, sector 1, surface 3 and holds 1
// in an int; cog 1 names thing 1 twice and once without link; cog 2 holds
// 0 in an int.
class script_delivery_test : public ::testing::Test {
protected:
    script_delivery_test() {
        // The mask 0x400 has the single bit 10 set, which admits the player and shuts out actors.
        // The links without a written mask fall back to a default.
        w.add_cog("a.cog", tracing_cog({"user0"}, "thing t1 linkid=1 mask=0x400\nthing t2 linkid=2\n"
                                                  "sector s linkid=3\nsurface f linkid=4\nint n linkid=5\n"));
        w.add_cog("b.cog", tracing_cog({"user0"}, "thing u linkid=7\nthing v linkid=8\nthing x nolink\n"));
        w.add_cog("c.cog", tracing_cog({"user0"}, "int n linkid=9\n"));
        w.add_cog("class.cog", tracing_cog({"user0"}));
        level_text level;
        level.rooms = 2;
        level.templates = {"walkplayer none type=player", "actor none type=actor",
                           "classy none type=debris cog=class.cog"};
        level.things = {"actor 1 1 1 0 0 0 0", "classy 1 1 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0",
                        "actor 3 1 1 0 0 0 1"};
        // Values fill the symbols in order, so cog 0 gets thing 0, thing 1, sector 1, surface 3
        // and the int 1. The three level cogs take instances 0 to 2, which leaves 3 for the class
        // cog.
        level.cogs = {"a.cog 0 1 1 3 1", "b.cog 1 1 1", "c.cog 0"};
        w.start(level.build());
    }

    std::vector<std::string> deliver(int sender, message_type sender_type, int source,
                                     message_type source_type) {
        // Remembers the length of the trace so that the result holds this message alone. The trace
        // is read straight after the send, so the handlers must have run by the time the call
        // returns.
        std::size_t const from = w.trace.size();
        w.presenter().get_scripts().send_message_to_linked(message_id::user0, sender, sender_type, source,
                                                           source_type, value(0), value(0), value(0),
                                                           value(0));
        return w.trace_lines(from);
    }

    level_world w;
};

using lines = std::vector<std::string>;

// Guards the numbers that the other tests rely on. The trace is empty because loading the level
// sends no user0.
TEST_F(script_delivery_test, the_level_is_as_the_rows_expect) {
    EXPECT_EQ(w.model().local_player, 4);
    EXPECT_EQ(w.presenter().get_scripts().get_thing_class_cog(1), 3);
    EXPECT_TRUE(w.trace.empty());
}

TEST_F(script_delivery_test, delivers_by_sender_kind_link_and_mask) {
    struct row {
        char const* what;
        int sender;
        message_type sender_type;
        int source;
        message_type source_type;
        lines expected;
    };
    auto const thing = message_type::thing;
    // The sender's type decides which symbols are compared, so the number 1 reaches different cogs
    // as a thing, as a sector or as an unlisted kind. In the thing row cog 1 appears once with
    // link 7, although its next symbol names the same thing with link 8. As a sector, 0 matches
    // nothing even though cog 2 holds 0 in an int. Type 2 does compare ints, and finds the 1 in
    // cog 0, link 5.
    std::vector<row> const rows = {
        {"a player reaches a players-only link",
         0,
         thing,
         4,
         thing,
         {"user0 to 0 from thing 0 by thing 4 link 1"}},
        {"an actor does not", 0, thing, 3, thing, {}},
        {"no source thing applies no mask",
         0,
         thing,
         -1,
         thing,
         {"user0 to 0 from thing 0 by thing -1 link 1"}},
        {"the class cog first, then the first matching symbol of each level cog",
         1,
         thing,
         4,
         thing,
         {"user0 to 3 from thing 1 by thing 4 link -1", "user0 to 0 from thing 1 by thing 4 link 2",
          "user0 to 1 from thing 1 by thing 4 link 7"}},
        {"a thing no cog names reaches nobody", 3, thing, 4, thing, {}},
        {"a linked sector",
         1,
         message_type::sector,
         4,
         thing,
         {"user0 to 0 from sector 1 by thing 4 link 3"}},
        {"a sector link is for players by default", 1, message_type::sector, 3, thing, {}},
        {"an unlinked sector reaches nobody, an int symbol naming it or not",
         0,
         message_type::sector,
         4,
         thing,
         {}},
        {"a linked surface",
         3,
         message_type::surface,
         -1,
         message_type::none,
         {"user0 to 0 from surface 3 by none -1 link 4"}},
        {"an unlinked surface", 4, message_type::surface, -1, message_type::none, {}},
        {"no sender", 1, message_type::none, 4, thing, {}},
        {"the inventory", 1, message_type::inventory, 4, thing, {}},
        {"a cog", 1, message_type::cog, 4, thing, {}},
        {"any other kind scans int symbols, unmarked",
         1,
         static_cast<message_type>(2),
         4,
         thing,
         {"user0 to 0 from 2 1 by thing 4 link 5"}},
        {"a sender that names nothing", 99, thing, 4, thing, {}},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(deliver(r.sender, r.sender_type, r.source, r.source_type), r.expected) << r.what;
    }
}

TEST_F(script_delivery_test, a_capture_cog_hears_first_and_once) {
    // Captured by cog 1, which also names the thing: once, as capture cog.
    w.thing(1).capture_cog = 1;
    // Cog 1 is told link -1 and is then passed over among the level cogs, so its link 7 does not
    // show up. The class cog and cog 0 hear the message as usual.
    EXPECT_EQ(
        deliver(1, message_type::thing, 4, message_type::thing),
        (lines{"user0 to 1 from thing 1 by thing 4 link -1", "user0 to 3 from thing 1 by thing 4 link -1",
               "user0 to 0 from thing 1 by thing 4 link 2"}));
    // Captured by its own class cog: that cog hears it twice.
    w.thing(1).capture_cog = 3;
    // The capture step and the class step do not check each other, so cog 3 appears twice. Cog 1
    // is no longer the capture cog and is back with its link 7.
    EXPECT_EQ(
        deliver(1, message_type::thing, 4, message_type::thing),
        (lines{"user0 to 3 from thing 1 by thing 4 link -1", "user0 to 3 from thing 1 by thing 4 link -1",
               "user0 to 0 from thing 1 by thing 4 link 2", "user0 to 1 from thing 1 by thing 4 link 7"}));
    // A thing without links still reaches its capture cog.
    w.thing(3).capture_cog = 2;
    // Cog 2 has no thing symbol at all, so being the capture cog is its one way to hear this.
    EXPECT_EQ(deliver(3, message_type::thing, 4, message_type::thing),
              (lines{"user0 to 2 from thing 3 by thing 4 link -1"}));
}

// The link's mask would refuse an ordinary actor. With a type number that has no bit in the mask
// the check has to be skipped and the message delivered.
TEST(script_delivery, a_source_type_beyond_the_mask_bits_applies_no_mask) {
    level_world w;
    w.add_cog("a.cog", tracing_cog({"user0"}, "thing t linkid=1 mask=0x400\n"));
    level_text level;
    level.templates = {"actor none type=actor"};
    level.things = {"actor 1 1 1 0 0 0 0", "actor 1 1 1 0 0 0 0"};
    level.cogs = {"a.cog 0"};
    w.start(level.build());
    // Covers the first number past 32 bits, one further out, a negative one and a very large one.
    // Shifting by such amounts is undefined in C++, so the range has to be checked before the type
    // is turned into a bit.
    for (int type : {32, 40, -1, 1 << 30}) {
        w.thing(1).type = static_cast<tolm::flags::thing_type>(type);
        std::size_t const from = w.trace.size();
        w.presenter().get_scripts().send_message_to_linked(message_id::user0, 0, message_type::thing, 1,
                                                           message_type::thing, value(0), value(0), value(0),
                                                           value(0));
        EXPECT_EQ(w.trace_lines(from), (lines{"user0 to 0 from thing 0 by thing 1 link 1"})) << type;
    }
}

} // namespace
