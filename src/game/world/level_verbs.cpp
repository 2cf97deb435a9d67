// The AI, saber, time, output, sound-loading and level-end verbs'
// operations.
#include "base/events/exit.hpp"
#include "base/events/print.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <iostream>
#include <string>

namespace tolm::game::world {

void level_presenter::jk_end_level(bool success) {
    bus->fire_event(events::print{success ? "Ending level - success" : "Ending level - failure"});
    bus->fire_event(events::exit{});
}

void level_presenter::print(char const* text) {
    std::cout << (text != nullptr ? text : "") << std::endl;
}

void level_presenter::print_int(int value) {
    std::cout << value << std::endl;
}

void level_presenter::jk_print_uni_string(int, int string) {
    std::cout << "COG_" << string << std::endl;
}

int level_presenter::load_sound(char const* name) {
    return sounds->load_sound(name);
}

// Not built yet (see verb_registration.cpp).
void level_presenter::ai_set_move_pos(thing_ref, vector const&) {}
void level_presenter::ai_set_move_thing(thing_ref, thing_ref) {}
void level_presenter::ai_set_move_frame(thing_ref, int) {}
void level_presenter::ai_set_move_speed(thing_ref, float) {}
void level_presenter::ai_set_look_pos(thing_ref, vector const&) {}
void level_presenter::ai_set_look_frame(thing_ref, int) {}
void level_presenter::jk_disable_saber(thing_ref) {}
void level_presenter::jk_enable_saber(thing_ref, float, float, float) {}
void level_presenter::jk_set_saber_info(thing_ref, int, int, float, float, float, int, int, int) {}

} // namespace tolm::game::world
