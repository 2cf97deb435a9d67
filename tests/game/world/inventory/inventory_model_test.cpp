/*
 * Checks a player's inventory bins directly on the model, with no level or scripts running. A
 * small set of bin definitions feeds the model, which creates each player's bins from it on demand
 * and keeps their values within its bounds. The tests change one player's bins and read them back,
 * and a second player shows which operations reach everyone and which stay with their owner.
 */
#include "game/content/assets/inventory.hpp"
#include "game/world/inventory/inventory_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using tolm::content::assets::inventory;
using tolm::content::assets::undefined_bin_exception;
using tolm::game::world::inventory::inventory_model;
using tolm::game::world::inventory::player_inventory_model;

constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();

// Bins by number: (minimum, maximum, flags).
inventory make_inventory() {
    // The map key and the bin's own id are set from the same number, so the two always agree.
    inventory items;
    auto add = [&](int id, int min, int max, unsigned flags) {
        auto& bin = items.bins[id];
        bin.id = id;
        bin.min_value = min;
        bin.max_value = max;
        bin.flags = flags;
    };
    add(1, 0, 1, 0x24);    // a weapon, available from the start
    add(5, 5, 9, 0);       // a minimum above 0
    add(20, 0, 200, 0x20); // available from the start
    add(30, 10, 3, 0);     // badly defined: its minimum exceeds its maximum
    add(-4, -10, 10, 0);   // bin numbers may be negative
    return items;
}

// Declaration order matters: the model is built from the definitions, and the player reference is
// then taken from the model. Every test gets a new set.
class inventory_model_test : public ::testing::Test {
protected:
    inventory const items = make_inventory();
    inventory_model model{items};
    player_inventory_model& player = model.get_inventory(7);
};

TEST_F(inventory_model_test, values_stay_within_the_bins_bounds) {
    enum class op { set, change };
    struct row {
        int bin;
        int start;
        op how;
        int argument;
        int expected;
    };
    // Where the bounds conflict, as in bin 30, the maximum wins: setting 0 gives 3, not 10. Adding
    // int_max to 200 does not fit in an int, yet must still end at 200.
    row const rows[] = {
        {20, 0, op::set, 250, 200},      {20, 0, op::set, -1, 0},        {20, 0, op::set, 123, 123},
        {20, 200, op::change, -300, 0},  {20, 150, op::change, 25, 175}, {20, 200, op::change, int_max, 200},
        {20, 0, op::change, int_min, 0}, {20, 0, op::set, int_max, 200}, {5, 5, op::set, 0, 5},
        {30, 3, op::set, 0, 3},          {30, 3, op::set, 100, 3},       {-4, 0, op::change, -7, -7},
    };
    for (row const& r : rows) {
        std::string const what = "bin " + std::to_string(r.bin) + " from " + std::to_string(r.start) + " " +
                                 (r.how == op::set ? "set " : "changed by ") + std::to_string(r.argument);
        // The start value replaces what an earlier row left in the same bin. It must lie within
        // the bounds, or it would be clamped and the assertion would end the test.
        player.set_bin_value(r.bin, r.start);
        ASSERT_EQ(player.get_bin_value(r.bin), r.start) << what;
        if (r.how == op::set) {
            player.set_bin_value(r.bin, r.argument);
        } else {
            player.mod_bin_value(r.bin, r.argument);
        }
        EXPECT_EQ(player.get_bin_value(r.bin), r.expected) << what;
    }
}

TEST_F(inventory_model_test, a_bin_is_made_on_first_use_from_its_definition) {
    EXPECT_TRUE(player.bins.empty());
    EXPECT_EQ(player.get_bin_value(5), 5);
    EXPECT_TRUE(player.is_bin_available(20));
    EXPECT_TRUE(player.is_bin_available(1));
    EXPECT_FALSE(player.is_bin_available(5));
    EXPECT_FALSE(player.is_bin_activated(20));
    EXPECT_EQ(player.get_bin_cooldown(20), 0.0f);
    // Reading is enough to make a bin: only 5, 20 and 1 were asked for, so three exist.
    EXPECT_EQ(player.bins.size(), 3u);

    player.set_bin_available(5, true);
    player.set_bin_activated(5, true);
    EXPECT_TRUE(player.is_bin_available(5));
    EXPECT_TRUE(player.is_bin_activated(5));

    // Made afresh: back to the definition's state.
    player.initialize_bin(5);
    EXPECT_FALSE(player.is_bin_available(5));
    EXPECT_FALSE(player.is_bin_activated(5));
}

TEST_F(inventory_model_test, a_number_that_the_inventory_lacks_is_refused_and_makes_no_bin) {
    EXPECT_THROW(player.get_bin_value(2), undefined_bin_exception);
    EXPECT_THROW(player.set_bin_value(2, 1), undefined_bin_exception);
    EXPECT_THROW(player.mod_bin_value(int_min, 1), undefined_bin_exception);
    EXPECT_THROW(player.set_bin_available(100, true), undefined_bin_exception);
    EXPECT_THROW(player.initialize_bin(-1), undefined_bin_exception);
    // A refused number must leave no entry behind, even when the call was a write.
    EXPECT_TRUE(player.bins.empty());
}

TEST_F(inventory_model_test, cooldowns_count_down_to_zero_for_every_player) {
    player_inventory_model& other = model.get_inventory(-3);
    player.set_bin_cooldown(20, 0.01f);
    player.set_bin_cooldown(5, 1.0f);
    // NaN compares false with everything, so a plain "below zero" check would let it through; it
    // must end at 0.
    player.set_bin_cooldown(1, std::nanf(""));
    other.set_bin_cooldown(20, 0.5f);

    // The change is added, so time passes as a negative number: 0.01 - 0.016 falls below zero and
    // stops at 0, while 1.0 becomes 0.984.
    model.mod_all_cooldowns(-0.016f);
    EXPECT_EQ(player.get_bin_cooldown(20), 0.0f);
    EXPECT_FLOAT_EQ(player.get_bin_cooldown(5), 0.984f);
    EXPECT_EQ(player.get_bin_cooldown(1), 0.0f);
    EXPECT_FLOAT_EQ(other.get_bin_cooldown(20), 0.484f);

    other.mod_all_cooldowns(-1.0f);
    EXPECT_EQ(other.get_bin_cooldown(20), 0.0f);
    EXPECT_FLOAT_EQ(player.get_bin_cooldown(5), 0.984f);
}

TEST_F(inventory_model_test, players_have_inventories_of_their_own) {
    player_inventory_model& other = model.get_inventory(8);
    // Adding player 8 must not move player 7's inventory, since the fixture holds a reference to
    // it.
    EXPECT_EQ(&model.get_inventory(7), &player);
    EXPECT_EQ(player.current_weapon, -1);
    EXPECT_EQ(other.current_weapon, -1);
    EXPECT_FALSE(other.mounting);

    player.set_bin_value(20, 50);
    player.current_weapon = 1;
    EXPECT_EQ(other.get_bin_value(20), 0);
    EXPECT_EQ(other.current_weapon, -1);
    // Asking for player 7 again finds the existing inventory, so only 7 and 8 are counted.
    EXPECT_EQ(model.players.size(), 2u);
}

} // namespace
