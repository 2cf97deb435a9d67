#pragma once

#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/message_id.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/value.hpp"
#include "game/content/flags/autoselect_mode.hpp"
#include "game/content/flags/goal_flag.hpp"

#include <cstdint>

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
class level_presenter;
} // namespace tolm::game::world

namespace tolm::game::world::inventory {

struct inventory_model;
struct player_bin_model;
struct player_inventory_model;

// Runs the players' inventories: counts bin waits down, sends "fire" to an
// activated weapon at its fire rate, completes weapon changes after their
// mount wait with "selected", asks weapons whether they may be selected
// ("autoselect"), tells the old weapon "deselected", and turns hotkeys and
// the fire buttons into "activated" and "deactivated". Every message goes to
// the shared instance of the bin's cog, with the bin, fire mode or flag as
// sender (kind inventory) and the player as source. The current weapon
// changes only through setcurweapon and setcurinvweapon.
//
// Scripts and input name players and bins freely. An id that is not a
// living thing of type player, and a bin number that "items.dat" does not
// define, are refused: the operation does nothing and returns its failure
// value (0 for a quantity, -1 for a number, false). Values are kept within
// their bin's bounds.
class inventory_presenter {
public:
    using goal_flags = utility::flag_set<flags::goal_flag>;

    explicit inventory_presenter(level_presenter& presenter);

    inventory_presenter(inventory_presenter const&) = delete;
    inventory_presenter& operator=(inventory_presenter const&) = delete;

    void start(level_model& model, inventory_model& inventory);
    // One level step: waits, repeated fire and completed mounts.
    void update(utility::time const& time);

    // A destroyed player's inventory goes with it, so a thing that takes
    // the id over starts without one. Called between steps only.
    void forget_player(int player);

    // Bins.
    void change_inv(int player, int bin, int delta);
    int get_inv(int player, int bin);
    // The inventory's bounds and the bin's cog instance; the player is not
    // read.
    int get_inv_max(int player, int bin);
    int get_inv_min(int player, int bin);
    int get_inv_cog(int player, int bin);
    bool is_inv_activated(int player, int bin);
    bool is_inv_available(int player, int bin);
    void set_bin_wait(int player, int bin, float wait);
    void set_inv(int player, int bin, int value);
    void set_inv_activated(int player, int bin, bool activated);
    void set_inv_available(int player, int bin, bool available);
    // Goal g is bin 100 + g.
    void clear_goal_flags(int player, int goal, goal_flags flags);
    void set_goal_flags(int player, int goal, goal_flags flags);

    // Weapons.
    void select_weapon(int player, int bin);
    void assign_weapon(int player, int bin);
    // The weapon bin whose cog answers "autoselect" highest, the later one
    // of equal answers; the lowest integer for a player without bins.
    int autoselect_weapon(int player, flags::autoselect_mode mode);
    void activate_weapon(int player, float fire_rate, int mode);
    // How long the current weapon was activated, in seconds.
    float deactivate_weapon(int player, int mode);
    void change_fire_rate(int player, float rate);
    int get_cur_weapon(int player);
    // The local player's fire mode while its weapon fires repeatedly, else -1.
    int get_cur_weapon_mode();
    // Any number is taken, even one without a bin.
    void set_cur_inv_weapon(int player, int bin);
    // The n-th weapon bin, counted from 0 in ascending bin order.
    void set_cur_weapon(int player, int n);
    void set_fire_wait(int player, float wait);
    void set_mount_wait(int player, float wait);

    // The player's input.
    void on_item_hotkey_pressed(int player, int bin);
    void on_item_hotkey_released(int player, int bin);
    void on_weapon_fire_pressed(int player, int mode);
    void on_weapon_fire_released(int player, int mode);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    // The inventory of a living thing of type player, made when missing;
    // null for any other id.
    player_inventory_model* find_player(int player);
    // The player's bin, made when missing; null for a number that the
    // inventory does not define.
    player_bin_model* find_bin(player_inventory_model& player, int bin);
    player_bin_model* find_bin(int player, int bin);
    bool defines(int bin) const;
    // Goal g is bin 100 + g: its value loses the bits of clear and gains
    // those of set, within the bin's bounds.
    void change_goal_flags(int player, int goal, std::uint32_t set, std::uint32_t clear);
    // Sends the message to the bin's cog and returns its reply; a bin
    // without a cog replies -1.
    cog::vm::value send(int bin, cog::message_id message, int reference, int player);

    level_presenter& presenter;
    level_model* model = nullptr;
    inventory_model* inventory = nullptr;
};

} // namespace tolm::game::world::inventory
