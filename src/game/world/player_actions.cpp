// The player's actions, damage and sighting.
#include "game/world/events/class_sound.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"

namespace tolm::game::world {

namespace {

using cog::vm::value;
using flags::message_type;

constexpr std::int32_t sighted = 0x200;

} // namespace

float level_presenter::damage_thing(utility::entity_id thing, float amount,
                                    utility::flag_set<flags::damage_flag> flags, utility::entity_id damager) {
    if (model->find_thing(thing) == nullptr) {
        return 0.0f;
    }
    // The handlers see the health from before the damage.
    scripts->send_message_to_linked(cog::message_id::damaged, thing, message_type::thing, damager,
                                    message_type::thing, value(amount),
                                    value(static_cast<int>(flags.get_bits())), value(0), value(0));
    auto* const t = model->find_thing(thing);
    if (t == nullptr || !(t->health > 0.0f)) {
        return 0.0f;
    }
    t->health -= amount;
    if (t->health <= 0.0f && (t->type == flags::thing_type::actor || t->type == flags::thing_type::player)) {
        bus->fire_event(events::killed(thing, damager));
        return 0.0f;
    }
    bool const has_puppet = t->puppet != nullptr;
    bus->fire_event(events::class_sound(thing, flags::sound_subclass_type::hurtspecial));
    if (has_puppet) {
        keys->play_mode(thing, flags::puppet_submode_type::hit);
    }
    return 0.0f;
}

void level_presenter::thing_sighted(int thing) {
    auto* const t = model->find_thing(thing);
    if (t == nullptr) {
        return;
    }
    t->thingflags |= sighted;
    scripts->send_message_to_linked(cog::message_id::sighted, thing, message_type::thing, -1,
                                    message_type::none, value(0), value(0), value(0), value(0));
}

// Not built yet (see verb_registration.cpp).
void level_presenter::translate_camera(vector const&) {}
void level_presenter::yaw_camera(double) {}
void level_presenter::pitch_camera(double) {}
void level_presenter::jump() {}
void level_presenter::fly() {}
void level_presenter::crouch(bool) {}
void level_presenter::respawn() {}
void level_presenter::activate() {}
void level_presenter::damage() {}

} // namespace tolm::game::world
