#pragma once

#include "base/utility/flag_set.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/flags/autoselect_mode.hpp"
#include "game/content/flags/goal_flag.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
class level_presenter;
} // namespace tolm::game::world

namespace tolm::game::world::inventory {

struct inventory_model;

// Drives the players' inventories each step (waits, weapon fire and mounts)
// and offers them to scripts.
class inventory_presenter {
public:
    using goal_flags = utility::flag_set<flags::goal_flag>;

    explicit inventory_presenter(level_presenter& presenter);

    inventory_presenter(inventory_presenter const&) = delete;
    inventory_presenter& operator=(inventory_presenter const&) = delete;

    void start(level_model& model, inventory_model& inventory);
    void update(utility::time const& time);

    void change_inv(int player, int bin, int delta);
    int get_inv(int player, int bin);
    int get_inv_max(int player, int bin);
    int get_inv_min(int player, int bin);
    bool is_inv_activated(int player, int bin);
    bool is_inv_available(int player, int bin);
    void set_bin_wait(int player, int bin, float wait);
    void set_inv(int player, int bin, int value);
    void set_inv_activated(int player, int bin, bool activated);
    void set_inv_available(int player, int bin, bool available);
    void assign_weapon(int player, int bin);
    void activate_weapon(int player, float fire_rate, int mode);
    int autoselect_weapon(int player, flags::autoselect_mode mode);
    void change_fire_rate(int player, float rate);
    float deactivate_weapon(int player, int mode);
    int get_cur_weapon(int player);
    int get_cur_weapon_mode();
    void select_weapon(int player, int bin);
    void set_cur_inv_weapon(int player, int bin);
    void set_cur_weapon(int player, int weapon);
    void set_fire_wait(int player, float wait);
    void set_mount_wait(int player, float wait);
    void clear_goal_flags(int player, int goal, goal_flags flags);
    void set_goal_flags(int player, int goal, goal_flags flags);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    [[maybe_unused]] level_presenter& presenter;
    level_model* model = nullptr;
    inventory_model* inventory = nullptr;
};

} // namespace tolm::game::world::inventory
