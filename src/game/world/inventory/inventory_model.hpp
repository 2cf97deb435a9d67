#pragma once

#include "game/content/assets/inventory.hpp"

#include <map>

namespace tolm::game::world::inventory {

// One bin of one player.
struct player_bin_model {
    bool activated = false;
    bool available = false;
    // Within the bin's minimum and maximum when written through the model.
    int value = 0;
    // The bin wait, counted down to 0 every step.
    float cooldown = 0.0f;
    // Set while the weapon fires repeatedly: its fire rate was positive when
    // it was activated.
    bool fire_repeat = false;
    int fire_mode = 0;
    // Seconds since the weapon was activated, counted while activated.
    float activated_time = 0.0f;
    // Seconds since the last "fire", counted every step.
    float fire_timer = 0.0f;
    // Seconds between "fire" messages.
    float fire_rate = 0.0f;
};

// One player's bins and weapon selection. A bin is made the first time it is
// read or written, and only for a number that the inventory defines: any other
// number throws content::assets::undefined_bin_exception, so the table never
// holds a bin that the inventory lacks.
//
// Bins are kept in ascending number order, the order in which the presenter
// visits them. Adding a bin moves no other, so a walk over the table survives
// a message handler that makes a bin.
struct player_inventory_model {
    explicit player_inventory_model(content::assets::inventory const& inventory) : inventory(inventory) {}

    // The bin, made first when missing.
    player_bin_model& get_bin(int bin);
    // Makes the bin afresh, from the inventory's definition, and returns it.
    player_bin_model& initialize_bin(int bin);

    int get_bin_value(int bin) { return get_bin(bin).value; }
    bool is_bin_activated(int bin) { return get_bin(bin).activated; }
    bool is_bin_available(int bin) { return get_bin(bin).available; }
    float get_bin_cooldown(int bin) { return get_bin(bin).cooldown; }

    void set_bin_activated(int bin, bool activated) { get_bin(bin).activated = activated; }
    void set_bin_available(int bin, bool available) { get_bin(bin).available = available; }
    void set_bin_cooldown(int bin, float cooldown) { get_bin(bin).cooldown = cooldown; }
    // Both keep the value within the bin's minimum and maximum; where the
    // minimum exceeds the maximum, the maximum wins.
    void set_bin_value(int bin, int value);
    void mod_bin_value(int bin, int delta);

    // Every bin's cooldown moved by delta, stopping at 0.
    void mod_all_cooldowns(float delta);

    content::assets::inventory const& inventory;
    std::map<int, player_bin_model> bins;
    // Bin number of the current weapon; -1 for none.
    int current_weapon = -1;
    // Set while a weapon change waits for its mount wait to run out.
    bool mounting = false;
    // The weapon being mounted.
    int pending_weapon = -1;
    // The pending weapon was assigned rather than selected.
    bool mount_assigned = false;
    // Counted down every step, below 0 too.
    float mount_wait = 0.0f;
};

// The run-time inventory of every player of a level, by player thing id, in
// ascending id order. Any id is taken: which ids name players is the
// presenter's question.
struct inventory_model {
    explicit inventory_model(content::assets::inventory const& inventory) : inventory(inventory) {}

    // The player's inventory, made empty first when missing.
    player_inventory_model& get_inventory(int player);
    void mod_all_cooldowns(float delta);

    std::map<int, player_inventory_model> players;
    content::assets::inventory const& inventory;
};

} // namespace tolm::game::world::inventory
