// Path movement and line of sight.
#include "game/world/level_presenter.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world {

// Not built yet (see verb_registration.cpp).
int level_presenter::get_cur_frame(thing_ref) {
    return -1;
}
void level_presenter::jump_to_frame(thing_ref, int, int) {}
void level_presenter::move_to_frame(thing_ref, int, float) {}
void level_presenter::path_move_pause(thing_ref) {}
void level_presenter::path_move_resume(thing_ref) {}
void level_presenter::rotate_pivot(thing_ref, int, float) {}
void level_presenter::stop_thing(thing_ref) {}
bool level_presenter::has_los(thing_ref, thing_ref) {
    return false;
}

} // namespace tolm::game::world
