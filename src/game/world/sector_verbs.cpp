// The sector and surface verbs' operations. Their flag verbs are
// flag_verbs (verb_registrar.hpp).
#include "game/world/level_presenter.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world {

// Not built yet (see verb_registration.cpp).
int level_presenter::first_thing_in_sector(int) {
    return -1;
}
int level_presenter::next_thing_in_sector(thing_ref) {
    return -1;
}
void level_presenter::set_sector_adjoins(sector_ref, bool) {}
void level_presenter::set_sector_light(sector_ref, float, float) {}
void level_presenter::sector_sound(sector_ref, int, float) {}
void level_presenter::set_sector_thrust(sector_ref, vector const&) {}
void level_presenter::set_sector_colormap(sector_ref, int) {}
void level_presenter::set_sector_tint(sector_ref, vector const&) {}
void level_presenter::set_adjoin_flags(surface_ref, int) {}
void level_presenter::clear_adjoin_flags(surface_ref, int) {}
int level_presenter::get_face_geo_mode(surface_ref) {
    return -1;
}
void level_presenter::set_face_geo_mode(surface_ref, flags::geometry_mode) {}
level_presenter::vector level_presenter::get_surface_center(surface_ref) {
    return {};
}
int level_presenter::get_surface_sector(int) {
    return -1;
}
void level_presenter::set_surface_mat(surface_ref, int) {}
void level_presenter::add_dynamic_tint(int, vector const&) {}

} // namespace tolm::game::world
