#include "cog/verbs/verb_table.hpp"
#include "game/world/inventory/inventory_model.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/verb_script.hpp"
#include "support/verb_call.hpp"

#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <limits>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::value;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::show_value;
using tolm::game::world::inventory::inventory_presenter;
using lines = std::vector<std::string>;

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

// A weapon's cog: it traces every inventory message, answers "autoselect"
// with its reply, and makes its bin the current weapon when selected.
std::string weapon_cog(int bin, int reply) {
    return (boost::format("symbols\nint bin=%d local\nint reply=%d local\n"
                          "message autoselect\nmessage selected\nmessage deselected\nmessage fire\n"
                          "message activated\nmessage deactivated\nend\ncode\n"
                          "autoselect:\n    trace();\n    returnex(reply);\n    return;\n"
                          "selected:\n    trace();\n    setcurinvweapon(getsourceref(), bin);\n    return;\n"
                          "deselected:\nfire:\nactivated:\ndeactivated:\n    trace();\n    return;\nend\n") %
            bin % reply)
        .str();
}

std::string const items = "# name     bin  min  max  flags\n"
                          "fists        1    0    1  0x24  cog=weap_fists.cog\n"
                          "bryar        2    0    1  0x4   cog=weap_bryar.cog\n"
                          "blaster      3    0    1  0x4   cog=weap_blaster.cog\n"
                          "mute         4    0    1  0x4\n"
                          "shy          5    0    1  0x4   cog=weap_shy.cog\n"
                          "energy      11    0  500  0x20\n"
                          "health      20    0  200  0\n"
                          "shields     22    5  100  0x20  cog=item_shields.cog\n"
                          "goal03     103    0    6  0\n"
                          "end\n";

// Bin cog instances: fists 0, bryar 1, blaster 2, shy 3, shields 4. Thing 0
// stands in for the player start, thing 1 is an actor, the player thing 2.
class inventory_test : public ::testing::Test {
protected:
    static constexpr int player = 2;
    static constexpr int actor = 1;

    inventory_test() {
        w.add_cog("weap_fists.cog", weapon_cog(1, 5));
        w.add_cog("weap_bryar.cog", weapon_cog(2, 9));
        w.add_cog("weap_blaster.cog", weapon_cog(3, 9));
        w.add_cog("weap_shy.cog", weapon_cog(5, -1));
        w.add_cog("item_shields.cog", tracing_cog_for({"activated", "deactivated"}));
        w.set_items(items);
    }

    static std::string tracing_cog_for(std::vector<std::string> const& messages) {
        return tolm::game::testing::tracing_cog(messages);
    }

    void start() {
        level_text level;
        level.rooms = 1;
        level.templates = {"walkplayer none type=player", "guard none type=actor"};
        level.things = {"walkplayer 1 1 1 0 0 0 0", "guard 1 1 1 0 0 0 0"};
        w.start(level.build());
        w.trace.clear();
    }

    inventory_presenter& inv() { return w.presenter().get_inventory(); }

    // Calls a verb of the run's table with the arguments, as a script would.
    value call(std::string const& name, std::vector<value> const& arguments) {
        return tolm::test::call_verb(w.state.verbs, name, arguments);
    }

    // "<message> to <instance> ref <sender reference> at <step>", for the
    // messages from the inventory; each must come from it and the player.
    lines messages() {
        lines result;
        for (auto const& e : w.trace) {
            EXPECT_EQ(e.sender_type, tolm::flags::message_type::inventory);
            EXPECT_EQ(e.source_type, tolm::flags::message_type::thing);
            EXPECT_EQ(e.source, player);
            EXPECT_EQ(e.sender_id, -1);
            for (auto const& p : e.parameters) {
                EXPECT_EQ(static_cast<int>(p), 0);
            }
            result.push_back((boost::format("%s to %d ref %d at %d") %
                              tolm::game::testing::message_name(e.message) % e.instance % e.sender % e.step)
                                 .str());
        }
        w.trace.clear();
        return result;
    }

    level_world w;
};

TEST_F(inventory_test, bin_verbs_keep_values_within_bounds_and_refuse_what_names_nothing) {
    start();
    struct row {
        char const* verb;
        std::vector<value> arguments;
        char const* expected;
    };
    std::vector<row> const rows = {
        // A new bin holds its minimum; 0x20 makes it available from the start.
        {"getinv", {player, 20}, "int:0"},
        {"getinv", {player, 22}, "int:5"},
        {"isinvavailable", {player, 11}, "bool:true"},
        {"isinvavailable", {player, 20}, "bool:false"},
        {"isinvactivated", {player, 11}, "bool:false"},
        {"getinvmin", {player, 22}, "int:5"},
        {"getinvmax", {-1, 22}, "int:100"},
        // Values stay within the bin's bounds, whatever the numbers.
        {"setinv", {player, 20, 250}, "void"},
        {"getinv", {player, 20}, "int:200"},
        {"changeinv", {player, 20, -300}, "void"},
        {"getinv", {player, 20}, "int:0"},
        {"changeinv", {player, 20, 75.9f}, "void"},
        {"getinv", {player, 20}, "int:75"},
        {"changeinv", {player, 20, int_max}, "void"},
        {"getinv", {player, 20}, "int:200"},
        {"changeinv", {player, 20, int_min}, "void"},
        {"getinv", {player, 20}, "int:0"},
        {"setinv", {player, 22, int_min}, "void"},
        {"getinv", {player, 22}, "int:5"},
        // Flags are stored as given.
        {"setinvavailable", {player, 20, true}, "void"},
        {"isinvavailable", {player, 20}, "bool:true"},
        {"setinvactivated", {player, 20, 1}, "void"},
        {"isinvactivated", {player, 20}, "bool:true"},
        {"setbinwait", {player, 20, 2.5f}, "void"},
        // Goal 3 is bin 103, whose maximum is 6.
        {"setgoalflags", {player, 3, 0x4}, "void"},
        {"getinv", {player, 103}, "int:4"},
        {"setgoalflags", {player, 3, 0x3}, "void"},
        {"getinv", {player, 103}, "int:6"},
        {"cleargoalflags", {player, 3, 0x2}, "void"},
        {"getinv", {player, 103}, "int:4"},
        {"setgoalflags", {player, int_max, 1}, "void"},
        {"setgoalflags", {player, int_min, 1}, "void"},
        // Bins that "items.dat" lacks.
        {"getinv", {player, 6}, "int:0"},
        {"setinv", {player, 6, 1}, "void"},
        {"getinvmax", {player, 6}, "int:0"},
        {"getinvmin", {player, int_min}, "int:0"},
        {"isinvavailable", {player, -1}, "bool:false"},
        // Ids that are not a player: nothing, an actor, a string.
        {"setinv", {actor, 20, 50}, "void"},
        {"getinv", {actor, 20}, "int:0"},
        {"changeinv", {-1, 20, 5}, "void"},
        {"getinv", {value("player"), 20}, "int:0"},
        {"setinvavailable", {99, 20, true}, "void"},
        {"getinv", {player, 20}, "int:0"},
    };
    for (auto const& r : rows) {
        std::string what = r.verb;
        for (auto const& a : r.arguments) {
            what += " " + show_value(a);
        }
        EXPECT_EQ(show_value(call(r.verb, r.arguments)), r.expected) << what;
    }
    EXPECT_FLOAT_EQ(w.model().inventory_model.get_inventory(player).get_bin_cooldown(20), 2.5f);

    // Only the player has an inventory, and it holds only defined bins.
    auto const& players = w.model().inventory_model.players;
    ASSERT_EQ(players.size(), 1u);
    for (auto const& [number, bin] : players.at(player).bins) {
        EXPECT_TRUE(w.model().inventory_model.inventory.bins.contains(number)) << number;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(inventory_test, bin_waits_count_down_each_step) {
    start();
    call("setbinwait", {player, 20, 0.04f});
    auto& bins = w.model().inventory_model.get_inventory(player);
    w.step(2);
    EXPECT_NEAR(bins.get_bin_cooldown(20), 0.008f, 1e-6f);
    w.step();
    EXPECT_EQ(bins.get_bin_cooldown(20), 0.0f);
}

TEST_F(inventory_test, weapons_are_numbered_over_the_weapon_bins) {
    start();
    struct row {
        int n;
        int expected;
    };
    for (row const r :
         {row{0, 1}, row{1, 2}, row{2, 3}, row{3, 4}, row{4, 5}, row{5, 5}, row{-1, 5}, row{int_max, 5}}) {
        call("setcurweapon", {player, r.n});
        EXPECT_EQ(show_value(call("getcurweapon", {player})), "int:" + std::to_string(r.expected)) << r.n;
    }
    // Any number may be made current; weapon operations then refuse it.
    call("setcurinvweapon", {player, 77});
    EXPECT_EQ(show_value(call("getcurinvweapon", {player})), "int:77");
    call("activateweapon", {player, 0.1f, 1});
    EXPECT_EQ(show_value(call("deactivateweapon", {player, 1})), "float:0");
    EXPECT_EQ(show_value(call("getcurweaponmode", {})), "int:-1");
    EXPECT_EQ(show_value(call("getcurweapon", {actor})), "int:-1");
    EXPECT_EQ(w.model().inventory_model.get_inventory(player).bins.count(77), 0u);
}

TEST_F(inventory_test, selection_asks_deselects_and_mounts_with_the_weapons_messages) {
    start();
    auto& state = w.model().inventory_model.get_inventory(player);

    // Nothing current yet: the new weapon is asked, mounted at the next
    // step, and its cog makes it current.
    inv().select_weapon(player, 2);
    EXPECT_TRUE(state.mounting);
    EXPECT_EQ(state.current_weapon, -1);
    w.step();
    EXPECT_EQ(messages(), (lines{"autoselect to 1 ref -1 at 0", "selected to 1 ref 0 at 1"}));
    EXPECT_EQ(state.current_weapon, 2);

    // The old weapon is deactivated and told; a second selection during the
    // mount only replaces the pending weapon.
    call("activateweapon", {player, 0.0f, 0});
    call("setmountwait", {player, 0.05f});
    inv().select_weapon(player, 3);
    EXPECT_FALSE(state.get_bin(2).activated);
    inv().select_weapon(player, 1);
    w.step(4);
    EXPECT_EQ(messages(), (lines{"autoselect to 2 ref -1 at 1", "deselected to 1 ref 0 at 1",
                                 "autoselect to 0 ref -1 at 1", "selected to 0 ref 0 at 5"}));
    EXPECT_EQ(state.current_weapon, 1);

    // The current weapon again, a refusing cog, a weapon without a cog, a
    // bin that is no weapon's or names nothing, a player that is none: no
    // change and no "deselected".
    inv().select_weapon(player, 1);
    inv().select_weapon(player, 5);
    inv().select_weapon(player, 4);
    inv().select_weapon(player, 6);
    inv().select_weapon(actor, 2);
    inv().select_weapon(-1, 2);
    w.step(2);
    EXPECT_EQ(messages(), (lines{"autoselect to 3 ref -1 at 5"}));
    EXPECT_FALSE(state.mounting);
    EXPECT_EQ(state.current_weapon, 1);

    // An assigned weapon learns so with "selected".
    call("assignweapon", {player, 2});
    w.step();
    EXPECT_EQ(messages(), (lines{"autoselect to 1 ref -1 at 7", "deselected to 0 ref 0 at 7",
                                 "selected to 1 ref 1 at 8"}));
    EXPECT_EQ(state.current_weapon, 2);
}

TEST_F(inventory_test, a_mount_completes_when_its_wait_has_run_out) {
    start();
    auto& state = w.model().inventory_model.get_inventory(player);
    call("selectweapon", {player, 3});
    call("setmountwait", {player, 0.5f});
    w.step(31);
    EXPECT_TRUE(state.mounting);
    w.step();
    EXPECT_EQ(messages(), (lines{"autoselect to 2 ref -1 at 0", "selected to 2 ref 0 at 32"}));

    // The wait goes on counting down below 0, so the next mount completes
    // on the next step; a wait that is not a number is none.
    call("selectweapon", {player, 2});
    w.step();
    call("setmountwait", {player, std::numeric_limits<float>::quiet_NaN()});
    call("selectweapon", {player, 3});
    w.step();
    EXPECT_EQ(messages(), (lines{"autoselect to 1 ref -1 at 32", "deselected to 2 ref 0 at 32",
                                 "selected to 1 ref 0 at 33", "autoselect to 2 ref -1 at 33",
                                 "deselected to 1 ref 0 at 33", "selected to 2 ref 0 at 34"}));
}

TEST_F(inventory_test, autoselect_takes_the_highest_reply_among_the_weapons_held) {
    start();
    // No bins yet.
    EXPECT_EQ(show_value(call("autoselectweapon", {player, 1})), "int:" + std::to_string(int_min));
    EXPECT_EQ(show_value(call("autoselectweapon", {actor, 1})), "int:-1");
    EXPECT_TRUE(messages().empty());

    // Replies 5 (bin 1), 9 (bin 2) and 9 (bin 3): the later 9 wins. Bin 20
    // is no weapon and is not asked; bin 5, not held, is not asked either.
    for (int bin : {20, 3, 1, 2}) {
        call("getinv", {player, bin});
    }
    EXPECT_EQ(inv().autoselect_weapon(player, {}), 3);
    EXPECT_EQ(messages(), (lines{"autoselect to 0 ref -1 at 0", "autoselect to 1 ref -1 at 0",
                                 "autoselect to 2 ref -1 at 0"}));

    // A weapon without a cog answers -1, which beats nothing but loses to
    // any cog that wants to be chosen.
    w.model().inventory_model.players.at(player).bins.clear();
    call("getinv", {player, 4});
    EXPECT_EQ(inv().autoselect_weapon(player, {}), 4);
    call("getinv", {player, 5});
    EXPECT_EQ(inv().autoselect_weapon(player, {}), 5);
    call("getinv", {player, 1});
    EXPECT_EQ(inv().autoselect_weapon(player, {}), 1);
}

TEST_F(inventory_test, an_activated_weapon_fires_at_its_rate) {
    start();
    call("setcurweapon", {player, 1}); // bin 2, instance 1
    call("getinv", {player, 2});
    w.step(40);
    // A held weapon's idle time counts toward its first shot, which comes
    // at once.
    call("activateweapon", {player, 0.5f, 1});
    EXPECT_EQ(show_value(call("getcurweaponmode", {})), "int:1");
    w.step(64);
    EXPECT_EQ(messages(), (lines{"fire to 1 ref 1 at 41", "fire to 1 ref 1 at 73"}));
    EXPECT_NEAR(static_cast<float>(call("deactivateweapon", {player, 1})), 1.024f, 1e-4f);
    EXPECT_EQ(show_value(call("getcurweaponmode", {})), "int:-1");
    w.step(40);
    EXPECT_TRUE(messages().empty());

    // A rate of 0 does not repeat, and a new rate takes over at once.
    call("activateweapon", {player, 0.0f, 0});
    w.step(10);
    EXPECT_EQ(show_value(call("getcurweaponmode", {})), "int:-1");
    call("changefirerate", {player, 0.0f});
    w.step(3);
    EXPECT_TRUE(messages().empty());
    call("activateweapon", {player, 0.1f, 0});
    w.step();
    call("changefirerate", {player, 0.032f});
    w.step(4);
    EXPECT_EQ(messages(),
              (lines{"fire to 1 ref 0 at 158", "fire to 1 ref 0 at 160", "fire to 1 ref 0 at 162"}));
}

TEST_F(inventory_test, hotkeys_and_the_fire_buttons_send_activated_and_deactivated) {
    start();
    inv().on_item_hotkey_pressed(player, 22);
    inv().on_item_hotkey_released(player, 22);
    // No current weapon yet, then the fists.
    inv().on_weapon_fire_pressed(player, 1);
    call("setcurinvweapon", {player, 1});
    inv().on_weapon_fire_pressed(player, 1);
    inv().on_weapon_fire_released(player, 0);
    // Bins without a cog or without a definition, and ids that are no
    // player, send nothing.
    inv().on_item_hotkey_pressed(player, 20);
    inv().on_item_hotkey_pressed(player, 42);
    inv().on_item_hotkey_pressed(actor, 22);
    inv().on_weapon_fire_pressed(-1, 0);
    EXPECT_EQ(messages(), (lines{"activated to 4 ref 22 at 0", "deactivated to 4 ref 22 at 0",
                                 "activated to 0 ref 1 at 0", "deactivated to 0 ref 0 at 0"}));
    EXPECT_EQ(inv().get_inv_cog(player, 22), 4);
    EXPECT_EQ(inv().get_inv_cog(player, 20), -1);
    EXPECT_EQ(inv().get_inv_cog(player, 6), -1);
}

// Handlers that make bins, select weapons and destroy the player while the
// presenter walks the bins.
TEST(inventory_walks, handlers_may_change_the_inventory_under_the_walk) {
    level_world w;
    std::string table = "gun 1 0 1 0x4 cog=gun.cog\n";
    for (int bin = 10; bin < 110; ++bin) {
        table += "b" + std::to_string(bin) + " " + std::to_string(bin) + " 0 9 0\n";
    }
    w.set_items(table + "end\n");
    w.add_cog("gun.cog",
              "symbols\nint i local\nmessage fire\nmessage autoselect\nmessage selected\nend\ncode\n"
              "fire:\n    trace();\n    for (i = 10; i < 110; i = i + 1) changeinv(getsourceref(), i, 1);\n"
              "    if (getinv(getsourceref(), 10) > 2) destroything(getsourceref());\n    return;\n"
              "autoselect:\n    for (i = 10; i < 110; i = i + 1) getinv(getsourceref(), i);\n"
              "    returnex(1);\n    return;\n"
              "selected:\n    setcurinvweapon(getsourceref(), 1);\n"
              "    activateweapon(getsourceref(), 0.016, 0);\n    return;\nend\n");
    level_text level;
    level.templates = {"walkplayer none type=player"};
    level.things = {"walkplayer 1 1 1 0 0 0 0"};
    w.start(level.build());
    int const player = 1;

    auto& inv = w.presenter().get_inventory();
    w.presenter().get_inventory().get_inv(player, 1);
    EXPECT_EQ(inv.autoselect_weapon(player, {}), 1);
    inv.select_weapon(player, 1);
    w.step(6);
    // Fired on steps 2, 3 and 4; destroyed at the end of step 4, the player
    // has no inventory left.
    ASSERT_EQ(w.trace.size(), 3u);
    EXPECT_EQ(w.trace.back().step, 4);
    EXPECT_EQ(w.model().find_thing(player), nullptr);
    EXPECT_TRUE(w.model().inventory_model.players.empty());
    EXPECT_EQ(inv.get_inv(player, 10), 0);
}

} // namespace
