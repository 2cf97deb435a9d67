#include "game/world/inventory/inventory_presenter.hpp"

#include "game/world/verb_registrar.hpp"

namespace tolm::game::world::inventory {

inventory_presenter::inventory_presenter(level_presenter& presenter) : presenter(presenter) {}

void inventory_presenter::start(level_model& started, inventory_model& started_inventory) {
    model = &started;
    inventory = &started_inventory;
}

// Not built yet (see verb_registration.cpp).
void inventory_presenter::update(utility::time const&) {}
void inventory_presenter::change_inv(int, int, int) {}
int inventory_presenter::get_inv(int, int) {
    return 0;
}
int inventory_presenter::get_inv_max(int, int) {
    return 0;
}
int inventory_presenter::get_inv_min(int, int) {
    return 0;
}
bool inventory_presenter::is_inv_activated(int, int) {
    return false;
}
bool inventory_presenter::is_inv_available(int, int) {
    return false;
}
void inventory_presenter::set_bin_wait(int, int, float) {}
void inventory_presenter::set_inv(int, int, int) {}
void inventory_presenter::set_inv_activated(int, int, bool) {}
void inventory_presenter::set_inv_available(int, int, bool) {}
void inventory_presenter::assign_weapon(int, int) {}
void inventory_presenter::activate_weapon(int, float, int) {}
int inventory_presenter::autoselect_weapon(int, flags::autoselect_mode) {
    return -1;
}
void inventory_presenter::change_fire_rate(int, float) {}
float inventory_presenter::deactivate_weapon(int, int) {
    return 0.0f;
}
int inventory_presenter::get_cur_weapon(int) {
    return -1;
}
int inventory_presenter::get_cur_weapon_mode() {
    return -1;
}
void inventory_presenter::select_weapon(int, int) {}
void inventory_presenter::set_cur_inv_weapon(int, int) {}
void inventory_presenter::set_cur_weapon(int, int) {}
void inventory_presenter::set_fire_wait(int, float) {}
void inventory_presenter::set_mount_wait(int, float) {}
void inventory_presenter::clear_goal_flags(int, int, goal_flags) {}
void inventory_presenter::set_goal_flags(int, int, goal_flags) {}

void inventory_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using i = inventory_presenter;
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
