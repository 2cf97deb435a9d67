// The AI, saber, time, output, sound-loading and level-end verbs'
// operations.
#include "base/events/exit.hpp"
#include "base/events/print.hpp"
#include "game/content/assets/material.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <array>
#include <cstddef>
#include <iostream>
#include <string>

namespace tolm::game::world {

// The flag picks only the wording of the printed line; success and failure both go on to fire the
// same exit event.
void level_presenter::jk_end_level(bool success) {
    bus->fire_event(events::print{success ? "Ending level - success" : "Ending level - failure"});
    bus->fire_event(events::exit{});
}

// A null pointer prints an empty line, since streaming a null char pointer is undefined behaviour.
// std::endl also flushes, as in the other output verbs here.
void level_presenter::print(char const* text) {
    std::cout << (text != nullptr ? text : "") << std::endl;
}

void level_presenter::print_int(int value) {
    std::cout << value << std::endl;
}

// The first argument is ignored; the second is printed as a number behind a fixed prefix, so 12
// gives COG_12.
void level_presenter::jk_print_uni_string(int, int string) {
    std::cout << "COG_" << string << std::endl;
}

int level_presenter::load_sound(char const* name) {
    return sounds->load_sound(name);
}

// The AI verbs store goals that the actor controller pursues.
void level_presenter::ai_set_move_pos(thing_ref t, vector const& position) {
    // A position that is not finite leaves both the old goal and the mode alone. The mode bit is
    // or-ed in, so a look goal set earlier stays.
    if (is_finite(position)) {
        t.thing.ai_move_target = position;
        t.thing.ai_mode |= 0x1;
    }
}

// The target's position now; its later moves are not followed.
void level_presenter::ai_set_move_thing(thing_ref t, thing_ref target) {
    ai_set_move_pos(t, target.thing.position);
}

void level_presenter::ai_set_move_frame(thing_ref t, int frame) {
    // Only the frame's position is used, not its orientation. A thing with four frames takes 0 to
    // 3; other numbers leave the current goal.
    if (frame >= 0 && static_cast<std::size_t>(frame) < t.thing.frames.size()) {
        ai_set_move_pos(t, t.thing.frames[static_cast<std::size_t>(frame)].first);
    }
}

void level_presenter::ai_set_move_speed(thing_ref t, float speed) {
    if (is_finite(speed)) {
        t.thing.ai_move_speed = speed;
    }
}

// The direction from where the thing is now, not normalised.
void level_presenter::ai_set_look_pos(thing_ref t, vector const& position) {
    // Testing the difference rather than the argument also refuses a subtraction that overflows.
    vector const direction = position - t.thing.position;
    if (is_finite(direction)) {
        t.thing.ai_look_direction = direction;
        t.thing.ai_mode |= 0x8;
    }
}

void level_presenter::ai_set_look_frame(thing_ref t, int frame) {
    if (frame >= 0 && static_cast<std::size_t>(frame) < t.thing.frames.size()) {
        ai_set_look_pos(t, t.thing.frames[static_cast<std::size_t>(frame)].first);
    }
}

void level_presenter::jk_disable_saber(thing_ref t) {
    // Only the flag is cleared; saber_values and the saber description stay as they were.
    t.thing.saber_enabled = false;
}

void level_presenter::jk_enable_saber(thing_ref t, float first, float second, float third) {
    t.thing.saber_values = {first, second, third};
    t.thing.saber_enabled = true;
}

// A negative template is none. A material id that names no material, a
// template beyond the level's list, or a size that is not finite refuses the
// whole description.
void level_presenter::jk_set_saber_info(thing_ref t, int base_material, int tip_material, float base_radius,
                                        float tip_radius, float length, int template1, int template2,
                                        int template3) {
    // Everything is looked up and checked before the first write to the thing, so a refusal leaves
    // the earlier description whole.
    auto const* const base = find_asset<content::assets::material>(base_material);
    auto const* const tip = find_asset<content::assets::material>(tip_material);
    if (base == nullptr || tip == nullptr || !is_finite(base_radius) || !is_finite(tip_radius) ||
        !is_finite(length)) {
        return;
    }
    // The entries start as null, so a negative index leaves its slot empty: 7, -1, -1 gives one
    // template and two nulls, in argument order.
    std::array<content::assets::thing_template const*, 3> templates{};
    std::array<int, 3> const indexes{template1, template2, template3};
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (indexes[i] >= 0) {
            templates[i] = model->find_template(indexes[i]);
            if (templates[i] == nullptr) {
                return;
            }
        }
    }
    t.thing.saber_base_material = base;
    t.thing.saber_tip_material = tip;
    t.thing.saber_base_radius = base_radius;
    t.thing.saber_tip_radius = tip_radius;
    t.thing.saber_length = length;
    t.thing.saber_templates = templates;
}

} // namespace tolm::game::world
