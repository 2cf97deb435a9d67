#pragma once

#include "game/content/assets/inventory.hpp"

#include <unordered_map>

namespace tolm::game::world::inventory {

// One bin of one player.
struct player_bin_model {
    bool activated = false;
    bool available = false;
    int value = 0;
    float cooldown = 0.0f;
    bool fire_repeat = false;
    int fire_mode = 0;
    float activated_time = 0.0f;
    float fire_timer = 0.0f;
    float fire_rate = 0.0f;
};

// One player's bins, made when first touched, and weapon selection.
struct player_inventory_model {
    explicit player_inventory_model(content::assets::inventory const& inventory) : inventory(inventory) {}

    content::assets::inventory const& inventory;
    std::unordered_map<int, player_bin_model> bins;
    int current_weapon = -1;
    bool mounting = false;
    int pending_weapon = -1;
    bool mount_assigned = false;
    float mount_wait = 0.0f;
};

// The run-time inventory of every player of a level, by player thing id.
struct inventory_model {
    explicit inventory_model(content::assets::inventory const& inventory) : inventory(inventory) {}

    std::unordered_map<int, player_inventory_model> players;
    content::assets::inventory const& inventory;
};

} // namespace tolm::game::world::inventory
