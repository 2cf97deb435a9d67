#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/level_world.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;

std::string demo_file(std::string const& name) {
    std::ifstream in(std::string(TOLM_TEST_DATA_DIR) + "/../../demo/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's bins and weapon cog, driven as the player's keys drive them.
TEST(demo_weapon, is_selected_fires_while_held_and_stops_without_energy) {
    level_world w;
    w.set_items(demo_file("misc/items.dat"));
    w.add_cog("weap_blaster.cog", demo_file("cog/weap_blaster.cog"));
    level_text level;
    level.templates = {"walkplayer none type=player"};
    level.things = {"walkplayer 1 1 1 0 0 0 0"};
    w.start(level.build());
    int const player = w.presenter().get_local_player_thing();
    auto& inv = w.presenter().get_inventory();
    ASSERT_EQ(inv.get_inv(player, 1), 1);
    ASSERT_EQ(inv.get_inv(player, 11), 20);

    inv.select_weapon(player, 1);
    w.step();
    EXPECT_EQ(inv.get_cur_weapon(player), 1);

    // Held for a second: shots at once and after half a second.
    inv.on_weapon_fire_pressed(player, 0);
    w.step(63);
    inv.on_weapon_fire_released(player, 0);
    w.step(40);
    EXPECT_EQ(w.lines(), (std::vector<std::string>{"Blaster ready", "19", "18"}));

    // Held until the energy runs out.
    inv.on_weapon_fire_pressed(player, 1);
    w.step(32 * 19);
    EXPECT_EQ(inv.get_inv(player, 11), 0);
    EXPECT_EQ(w.lines().back(), "Out of energy");
    EXPECT_FALSE(inv.is_inv_activated(player, 1));

    // No energy, no selection.
    inv.set_cur_inv_weapon(player, -1);
    inv.select_weapon(player, 1);
    w.step();
    EXPECT_EQ(inv.get_cur_weapon(player), -1);
}

} // namespace
