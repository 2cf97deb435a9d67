// The thing verbs' operations.
#include "base/math/rotation.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world {

int level_presenter::create_thing_at_pos(int tpl, int sector, vector const& position,
                                         vector const& orientation) {
    return create_thing(tpl, static_cast<unsigned int>(sector), position, math::make_euler(orientation));
}

// Not built yet (see verb_registration.cpp).
float level_presenter::get_thing_health(thing_ref) {
    return 0.0f;
}
void level_presenter::heal_thing(thing_ref, float) {}
level_presenter::vector level_presenter::get_thing_pos(thing_ref) {
    return {};
}
level_presenter::vector level_presenter::get_thing_lvec(thing_ref) {
    return {};
}
int level_presenter::get_thing_parent(thing_ref) {
    return -1;
}
int level_presenter::get_thing_sector(thing_ref) {
    return -1;
}
int level_presenter::get_thing_type(thing_ref) {
    return -1;
}
void level_presenter::set_thing_light(thing_ref, float, float) {}
void level_presenter::jk_set_weapon_mesh(thing_ref, int) {}
void level_presenter::set_armed_mode(utility::entity_id, flags::armed_mode) {}
void level_presenter::take_item(utility::entity_id, utility::entity_id) {}
int level_presenter::get_major_mode(utility::entity_id) {
    return 0;
}
int level_presenter::fire_projectile(thing_ref, int, int, int, vector const&, vector const&, float, int,
                                     float, float) {
    return -1;
}
void level_presenter::set_thing_rot_vel(thing_ref, vector const&) {}
void level_presenter::apply_force(thing_ref, vector const&) {}
level_presenter::vector level_presenter::get_thing_thrust(thing_ref) {
    return {};
}
bool level_presenter::is_thing_moving(thing_ref) {
    return false;
}

} // namespace tolm::game::world
