/*
 * Runs the players' inventories: script verbs and key presses change bins and weapon selection,
 * and bins' cogs are told of it by messages through send. find_player and defines filter out
 * things that are not players and bin numbers that the inventory lacks. start must come first,
 * since the other work uses the two models it stores. A weapon change has two stages:
 * select_weapon asks the new weapon's cog and marks the bin pending, then update sends "selected"
 * once the mount wait has run out.
 */
#include "game/world/inventory/inventory_presenter.hpp"

#include "game/content/assets/inventory.hpp"
#include "game/content/assets/script.hpp"
#include "game/world/inventory/inventory_model.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tolm::game::world::inventory {

namespace {

constexpr std::uint32_t weapon_flag = 0x4;
// Goals share the bin table with items: goal 3 is kept in bin 103.
constexpr int first_goal_bin = 100;

bool is_weapon(content::assets::inventory_bin const& bin) {
    return (bin.flags & weapon_flag) != 0;
}

} // namespace

inventory_presenter::inventory_presenter(level_presenter& presenter) : presenter(presenter) {}

// Keeps only the addresses, so both models must outlive their use here or be replaced by another
// call.
void inventory_presenter::start(level_model& started, inventory_model& started_inventory) {
    model = &started;
    inventory = &started_inventory;
}

void inventory_presenter::update(utility::time const& time) {
    float const dt = static_cast<float>(time.get_elapsed_seconds());

    // Cooldowns move before any message goes out, so a wait that a handler sets in the loop below
    // first counts down in the next step.
    inventory->mod_all_cooldowns(-dt);

    // The handlers of "fire" and "selected" may make players and bins. Both
    // tables are ordered maps whose entries stay put when others are added,
    // and only forget_player, which runs between steps, removes one, so the iterators and
    // references held here stay valid.
    for (auto& [player, items] : inventory->players) {
        for (auto& [number, bin] : items.bins) {
            // Counted even while the weapon is idle, so the time between two activations counts
            // towards the next repeated shot.
            bin.fire_timer += dt;
            if (!bin.activated) {
                continue;
            }
            bin.activated_time += dt;
            if (bin.fire_repeat && bin.fire_timer >= bin.fire_rate) {
                // Reset before the message and to 0, not reduced by the rate: there is at most one
                // shot a step, and the excess is dropped. With a rate of 0.25 and steps of 0.1,
                // shots come every third step, 0.3 seconds apart.
                bin.fire_timer = 0.0f;
                send(number, cog::message_id::fire, bin.fire_mode, player);
            }
        }

        items.mount_wait -= dt;
        if (items.mounting && items.mount_wait <= 0.0f) {
            // Cleared before sending, so that a handler of "selected" which selects another weapon
            // starts a new mount that is not wiped out afterwards.
            items.mounting = false;
            send(items.pending_weapon, cog::message_id::selected, items.mount_assigned ? 1 : 0, player);
        }
    }
}

// Invalidates pointers and references into this player's inventory. If the id is still that of a
// player thing, the next find_player makes an empty inventory for it.
void inventory_presenter::forget_player(int player) {
    inventory->players.erase(player);
}

void inventory_presenter::change_inv(int player, int bin, int delta) {
    // A bin not yet in the table starts at its minimum before delta is added: with bounds 0 and
    // 10, a first change of 3 leaves 3.
    if (player_inventory_model* const items = find_player(player); items != nullptr && defines(bin)) {
        items->mod_bin_value(bin, delta);
    }
}

// Reading makes a missing bin, so a defined bin that was never written yields its minimum. The
// result is 0 for a thing that is not a player or an undefined bin.
int inventory_presenter::get_inv(int player, int bin) {
    player_bin_model const* const b = find_bin(player, bin);
    return b != nullptr ? b->value : 0;
}

// Limits belong to the definition and are the same for all players, so the player argument is
// ignored and no bin is made.
int inventory_presenter::get_inv_max(int, int bin) {
    return defines(bin) ? inventory->inventory.get_bin(bin).max_value : 0;
}

int inventory_presenter::get_inv_min(int, int bin) {
    return defines(bin) ? inventory->inventory.get_bin(bin).min_value : 0;
}

int inventory_presenter::get_inv_cog(int, int bin) {
    if (!defines(bin)) {
        return -1;
    }
    // The cog instance is looked up by the address of the script's compiled code, so the bins that
    // share a script share one instance.
    content::assets::script const* const code = inventory->inventory.get_bin(bin).cog;
    return code != nullptr ? presenter.get_scripts().get_global_cog_instance(&code->compiled) : -1;
}

bool inventory_presenter::is_inv_activated(int player, int bin) {
    player_bin_model const* const b = find_bin(player, bin);
    return b != nullptr && b->activated;
}

bool inventory_presenter::is_inv_available(int player, int bin) {
    player_bin_model const* const b = find_bin(player, bin);
    return b != nullptr && b->available;
}

void inventory_presenter::set_bin_wait(int player, int bin, float wait) {
    if (player_bin_model* const b = find_bin(player, bin)) {
        b->cooldown = wait;
    }
}

void inventory_presenter::set_inv(int player, int bin, int value) {
    if (player_inventory_model* const items = find_player(player); items != nullptr && defines(bin)) {
        items->set_bin_value(bin, value);
    }
}

// Changes the flag alone: no message is sent, and the timers, rate and mode stay as
// activate_weapon left them.
void inventory_presenter::set_inv_activated(int player, int bin, bool activated) {
    if (player_bin_model* const b = find_bin(player, bin)) {
        b->activated = activated;
    }
}

void inventory_presenter::set_inv_available(int player, int bin, bool available) {
    if (player_bin_model* const b = find_bin(player, bin)) {
        b->available = available;
    }
}

void inventory_presenter::clear_goal_flags(int player, int goal, goal_flags flags) {
    change_goal_flags(player, goal, 0, flags.get_bits());
}

void inventory_presenter::set_goal_flags(int player, int goal, goal_flags flags) {
    change_goal_flags(player, goal, flags.get_bits(), 0);
}

// Leaves current_weapon as it is; set_cur_inv_weapon and set_cur_weapon write it. The mount wait
// is not set here either: if it has already run down, "selected" goes out in the next update.
void inventory_presenter::select_weapon(int player, int bin) {
    player_inventory_model* const items = find_player(player);
    if (items == nullptr || !defines(bin) || bin == items->current_weapon) {
        return;
    }
    // A negative reply from the new weapon's cog refuses the change, before the old weapon is
    // touched.
    if (static_cast<int>(send(bin, cog::message_id::autoselect, -1, player)) < 0) {
        return;
    }
    // The reply's handler may have changed the selection: read it afresh.
    if (!items->mounting && items->current_weapon != -1) {
        int const old = items->current_weapon;
        if (player_bin_model* const b = find_bin(*items, old)) {
            b->activated = false;
            send(old, cog::message_id::deselected, 0, player);
        }
    }
    items->pending_weapon = bin;
    items->mounting = true;
    items->mount_assigned = false;
}

void inventory_presenter::assign_weapon(int player, int bin) {
    select_weapon(player, bin);
    if (player_inventory_model* const items = find_player(player); items != nullptr && items->mounting) {
        // Set after select_weapon, which clears it; "selected" then carries 1 instead of 0.
        items->mount_assigned = true;
    }
}

int inventory_presenter::autoselect_weapon(int player, flags::autoselect_mode) {
    player_inventory_model* const items = find_player(player);
    if (items == nullptr) {
        return -1;
    }
    // The candidates are the weapon bins that the player holds now; a
    // handler that makes further bins adds none.
    std::vector<int> candidates;
    for (auto const& [number, bin] : items->bins) {
        if (is_weapon(inventory->inventory.get_bin(number))) {
            candidates.push_back(number);
        }
    }
    int best = -1;
    // Returned when no candidate replies with -1 or more, as when the player holds no weapon bin;
    // a thing that is not a player gives -1 instead.
    int result = std::numeric_limits<int>::min();
    for (int const number : candidates) {
        int const reply = static_cast<int>(send(number, cog::message_id::autoselect, -1, player));
        // Candidates are asked in ascending bin order and a tie goes to the later one: replies 5,
        // 7 and 7 from bins 2, 3 and 4 give bin 4.
        if (reply >= best) {
            best = reply;
            result = number;
        }
    }
    return result;
}

void inventory_presenter::activate_weapon(int player, float fire_rate, int mode) {
    player_inventory_model* const items = find_player(player);
    if (items == nullptr) {
        return;
    }
    if (player_bin_model* const b = find_bin(*items, items->current_weapon)) {
        // The fire timer is not reset, so quick repeated activation cannot beat the fire rate of
        // the repeated shots.
        b->activated_time = 0.0f;
        b->activated = true;
        b->fire_rate = fire_rate;
        // A rate of 0 or below, or one that is not a number, means no repeated "fire" from update.
        b->fire_repeat = fire_rate > 0.0f;
        b->fire_mode = mode;
    }
}

float inventory_presenter::deactivate_weapon(int player, int) {
    player_inventory_model* const items = find_player(player);
    if (items == nullptr) {
        return 0.0f;
    }
    player_bin_model* const b = find_bin(*items, items->current_weapon);
    if (b == nullptr) {
        return 0.0f;
    }
    b->activated = false;
    // The time stays in the bin until the next activation, so a second call returns the same
    // seconds.
    return b->activated_time;
}

void inventory_presenter::change_fire_rate(int player, float rate) {
    player_inventory_model* const items = find_player(player);
    if (items == nullptr) {
        return;
    }
    if (player_bin_model* const b = find_bin(*items, items->current_weapon)) {
        // Takes effect at the next comparison in update. fire_repeat keeps its value from
        // activation, so a weapon activated with rate 0 does not begin to repeat.
        b->fire_rate = rate;
    }
}

int inventory_presenter::get_cur_weapon(int player) {
    player_inventory_model const* const items = find_player(player);
    return items != nullptr ? items->current_weapon : -1;
}

int inventory_presenter::get_cur_weapon_mode() {
    // The call names no player, so the local one is used. The mode is reported only while the
    // weapon is activated and repeating; otherwise the result is -1.
    player_inventory_model* const items = find_player(presenter.get_local_player_thing());
    if (items == nullptr) {
        return -1;
    }
    player_bin_model const* const b = find_bin(*items, items->current_weapon);
    return b != nullptr && b->activated && b->fire_repeat ? b->fire_mode : -1;
}

void inventory_presenter::set_cur_inv_weapon(int player, int bin) {
    if (player_inventory_model* const items = find_player(player)) {
        // The number is stored unchecked, which lets -1 clear the selection; the methods that use
        // current_weapon test it with defines first.
        items->current_weapon = bin;
    }
}

void inventory_presenter::set_cur_weapon(int player, int n) {
    player_inventory_model* const items = find_player(player);
    if (items == nullptr || n < 0) {
        return;
    }
    for (auto const& [number, bin] : inventory->inventory.bins) {
        // n counts weapon bins from 0 in the order of the definitions, and the short circuit keeps
        // other bins from using up the count: n = 1 skips the first weapon and takes the second.
        // With too few weapons the selection stays as it was.
        if (is_weapon(bin) && n-- == 0) {
            items->current_weapon = number;
            return;
        }
    }
}

// The inventory keeps no fire wait of its own: a weapon fires at the rate
// given to activateweapon and changefirerate.
void inventory_presenter::set_fire_wait(int, float) {}

void inventory_presenter::set_mount_wait(int player, float wait) {
    // A wait that is not a number would never run out.
    if (player_inventory_model* const items = find_player(player)) {
        items->mount_wait = std::isnan(wait) ? 0.0f : wait;
    }
}

// The bin's cog decides what the key does; the activated flag is not changed here. The message
// carries the bin number, whereas the fire keys send the fire mode.
void inventory_presenter::on_item_hotkey_pressed(int player, int bin) {
    if (find_bin(player, bin) != nullptr) {
        send(bin, cog::message_id::activated, bin, player);
    }
}

void inventory_presenter::on_item_hotkey_released(int player, int bin) {
    if (find_bin(player, bin) != nullptr) {
        send(bin, cog::message_id::deactivated, bin, player);
    }
}

void inventory_presenter::on_weapon_fire_pressed(int player, int mode) {
    player_inventory_model* const items = find_player(player);
    if (items != nullptr && defines(items->current_weapon)) {
        send(items->current_weapon, cog::message_id::activated, mode, player);
    }
}

void inventory_presenter::on_weapon_fire_released(int player, int mode) {
    player_inventory_model* const items = find_player(player);
    if (items != nullptr && defines(items->current_weapon)) {
        send(items->current_weapon, cog::message_id::deactivated, mode, player);
    }
}

void inventory_presenter::change_goal_flags(int player, int goal, std::uint32_t set, std::uint32_t clear) {
    // A goal whose bin number would lie beyond the integers names no bin.
    std::int64_t const bin = std::int64_t{first_goal_bin} + goal;
    if (bin > std::numeric_limits<int>::max()) {
        return;
    }
    player_inventory_model* const items = find_player(player);
    if (items == nullptr || !defines(static_cast<int>(bin))) {
        return;
    }
    int const value = items->get_bin_value(static_cast<int>(bin));
    // Clears first, then sets: a value of 5 with 2 set becomes 7, and 5 with 1 cleared becomes 4.
    // The result is still held to the bin's bounds, so a maximum of 3 would turn that 7 into 3.
    items->set_bin_value(static_cast<int>(bin), (value & ~static_cast<int>(clear)) | static_cast<int>(set));
}

player_inventory_model* inventory_presenter::find_player(int player) {
    components::thing const* const t = model->find_thing(player);
    // The type is tested before get_inventory, which would make an inventory for any id.
    if (t == nullptr || t->type != flags::thing_type::player) {
        return nullptr;
    }
    return &inventory->get_inventory(player);
}

player_bin_model* inventory_presenter::find_bin(player_inventory_model& player, int bin) {
    // The test must come first, because get_bin throws for a number that the inventory does not
    // define.
    return defines(bin) ? &player.get_bin(bin) : nullptr;
}

player_bin_model* inventory_presenter::find_bin(int player, int bin) {
    player_inventory_model* const items = find_player(player);
    return items != nullptr ? find_bin(*items, bin) : nullptr;
}

bool inventory_presenter::defines(int bin) const {
    return inventory->inventory.bins.contains(bin);
}

// Addresses the bin's cog, or -1 when it has none, and returns the handler's reply, which the
// autoselect callers read as an integer. What reference means depends on the message: a bin
// number, a fire mode or the assigned flag.
cog::vm::value inventory_presenter::send(int bin, cog::message_id message, int reference, int player) {
    cog::vm::value const zero(0);
    return presenter.get_scripts().send_message(get_inv_cog(player, bin), message, -1, reference,
                                                flags::message_type::inventory, player,
                                                flags::message_type::thing, zero, zero, zero, zero);
}

void inventory_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using i = inventory_presenter;
    // The lambda leads from the level presenter to this object. Two verb names, getcurinvweapon
    // and getcurweapon, share one method, while setcurinvweapon takes a bin number and
    // setcurweapon a position among the weapons.
    verb_registrar<i>(verbs, state, [](level_presenter& p) -> i& { return p.get_inventory(); })
        .add<&i::change_inv>("changeinv")
        .add<&i::get_inv>("getinv")
        .add<&i::get_inv_max>("getinvmax")
        .add<&i::get_inv_min>("getinvmin")
        .add<&i::is_inv_activated>("isinvactivated")
        .add<&i::is_inv_available>("isinvavailable")
        .add<&i::set_bin_wait>("setbinwait")
        .add<&i::set_inv>("setinv")
        .add<&i::set_inv_activated>("setinvactivated")
        .add<&i::set_inv_available>("setinvavailable")
        .add<&i::assign_weapon>("assignweapon")
        .add<&i::activate_weapon>("activateweapon")
        .add<&i::autoselect_weapon>("autoselectweapon")
        .add<&i::change_fire_rate>("changefirerate")
        .add<&i::deactivate_weapon>("deactivateweapon")
        .add<&i::get_cur_weapon>("getcurinvweapon")
        .add<&i::get_cur_weapon>("getcurweapon")
        .add<&i::get_cur_weapon_mode>("getcurweaponmode")
        .add<&i::select_weapon>("selectweapon")
        .add<&i::set_cur_inv_weapon>("setcurinvweapon")
        .add<&i::set_cur_weapon>("setcurweapon")
        .add<&i::set_fire_wait>("setfirewait")
        .add<&i::set_mount_wait>("setmountwait")
        .add<&i::clear_goal_flags>("cleargoalflags")
        .add<&i::set_goal_flags>("setgoalflags");
}

} // namespace tolm::game::world::inventory
