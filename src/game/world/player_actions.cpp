// The player's actions, damage and sighting.
#include "game/world/events/class_sound.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"

#include <cmath>
#include <iostream>

namespace tolm::game::world {

namespace {

using cog::vm::value;
using flags::message_type;

// Bit of thingflags that thing_sighted sets. The constant is signed because thingflags is.
constexpr std::int32_t sighted = 0x200;
// Bit of physflags that crouch sets and clears.
constexpr std::int32_t crouching = 0x10000;
// The same bit that the script presenter puts on a surface when a cog symbol names it; the two
// values must agree, or the trace below would pass over the linked surfaces.
constexpr std::uint32_t linked_surface = 0x2;
// The damage flags of the player's attack.
constexpr std::uint32_t attack_flags = 0x14;

} // namespace

// Tells the linked cogs first and takes the health off afterwards, so a handler can still heal,
// kill or destroy the thing before the amount counts.
float level_presenter::damage_thing(utility::entity_id thing, float amount,
                                    utility::flag_set<flags::damage_flag> flags, utility::entity_id damager) {
    if (model->find_thing(thing) == nullptr) {
        return 0.0f;
    }
    // The handlers see the health from before the damage.
    scripts->send_message_to_linked(cog::message_id::damaged, thing, message_type::thing, damager,
                                    message_type::thing, value(amount),
                                    value(static_cast<int>(flags.get_bits())), value(0), value(0));
    // Looked up again because a handler may have destroyed the thing. Health already at zero or
    // below, or not a number, stops here, so a thing that is dead does not fire killed a second
    // time.
    auto* const t = model->find_thing(thing);
    if (t == nullptr || !(t->health > 0.0f)) {
        return 0.0f;
    }
    // The health is not clamped: 60 less 1000 leaves -940 and fires killed for an actor or player,
    // while 60 less 20 leaves 40 and goes on to the hurt sound. Things of other types take the
    // hurt path even at zero or below.
    t->health -= amount;
    if (t->health <= 0.0f && (t->type == flags::thing_type::actor || t->type == flags::thing_type::player)) {
        bus->fire_event(events::killed(thing, damager));
        return 0.0f;
    }
    // Read before the event is fired, since a listener may destroy the thing and leave t dangling;
    // after this point only the id is used.
    bool const has_puppet = t->puppet != nullptr;
    bus->fire_event(events::class_sound(thing, flags::sound_subclass_type::hurtspecial));
    if (has_puppet) {
        keys->play_mode(thing, flags::puppet_submode_type::hit);
    }
    return 0.0f;
}

// The mark is set before the message goes out, so the handlers already see it. With no source
// thing, the type masks of the symbols filter nothing.
void level_presenter::thing_sighted(int thing) {
    auto* const t = model->find_thing(thing);
    if (t == nullptr) {
        return;
    }
    t->thingflags |= sighted;
    scripts->send_message_to_linked(cog::message_id::sighted, thing, message_type::thing, -1,
                                    message_type::none, value(0), value(0), value(0), value(0));
}

// Turns v by the player's orientation and keeps only the horizontal part. It replaces the whole
// thrust, so an upward thrust from jump lasts only if jump is called after this.
void level_presenter::translate_camera(vector const& v) {
    auto* const player = model->find_thing(model->local_player);
    if (player == nullptr) {
        return;
    }
    vector const turned = player->orient.transform(v);
    // An orientation of no length gives no direction: no walking then.
    bool const usable = std::isfinite(turned.x()) && std::isfinite(turned.y());
    player->thrust = usable ? vector(turned.x(), turned.y(), 0.0f) : vector();
}

// Sets the turning rate about y and leaves the other two components alone: an angle of 2 gives
// 120. The check is on the product, so a rate that overflows is dropped too.
void level_presenter::yaw_camera(double angle) {
    auto* const player = model->find_thing(model->local_player);
    float const rate = static_cast<float>(angle) * 60.0f;
    if (player != nullptr && std::isfinite(rate)) {
        player->angvel = vector(player->angvel.x(), rate, player->angvel.z());
    }
}

// Adds the angle to the head pitch and holds the sum between the player's limits: with a pitch of
// 10, an angle of 100 and a maximum of 80, the result is 80. An infinite sum ends at a limit, but
// NaN compares false with both and has to be turned away first.
void level_presenter::pitch_camera(double angle) {
    auto* const player = model->find_thing(model->local_player);
    float const pitch = player == nullptr ? 0.0f : player->headpitch + static_cast<float>(angle);
    if (player == nullptr || std::isnan(pitch)) {
        return;
    }
    if (pitch > player->maxheadpitch) {
        player->headpitch = player->maxheadpitch;
    } else if (pitch <= player->minheadpitch) {
        player->headpitch = player->minheadpitch;
    } else {
        player->headpitch = pitch;
    }
}

// Assigns the upward thrust instead of adding to it, so repeated calls do not build up; the
// walking thrust in x and y is kept.
void level_presenter::jump() {
    if (auto* const player = model->find_thing(model->local_player); player != nullptr) {
        player->thrust = vector(player->thrust.x(), player->thrust.y(), player->jumpspeed);
    }
}

// Unlike jump this adds to the velocity, so each call makes the player rise faster.
void level_presenter::fly() {
    if (auto* const player = model->find_thing(model->local_player); player != nullptr) {
        player->vel = vector(player->vel.x(), player->vel.y(), player->vel.z() + 0.1f);
    }
}

void level_presenter::crouch(bool on) {
    if (auto* const player = model->find_thing(model->local_player); player != nullptr) {
        player->physflags = on ? (player->physflags | crouching) : (player->physflags & ~crouching);
    }
}

// No player, or no start to go to, leaves everything as it is; a start in a
// sector that the level lacks is passed over as well.
void level_presenter::respawn() {
    auto* const player = model->find_thing(model->local_player);
    auto const count = static_cast<int>(model->player_starts.size());
    if (player == nullptr || count == 0) {
        return;
    }
    // Moves on before use and wraps round: with three starts, 2 is followed by 0. The new index is
    // kept even when the sector check below fails, so the next call tries the start after it.
    model->current_player_start = (model->current_player_start + 1) % count;
    auto const& start = *model->player_starts[static_cast<std::size_t>(model->current_player_start)];
    if (model->find_sector(start.sector) == nullptr) {
        return;
    }
    move_to_sector(model->local_player, *player, start.sector);
    player->position = start.position;
    // Drops the old attachment and velocity, so that the player does not carry them to the new
    // place. Thrust and turning rate are not reset here.
    player->attach_flags = 0;
    player->vel = vector();
}

// Casts a segment from the camera, half the look vector long, starting in the camera's sector.
// Both activate and damage pick their target with it, so they reach equally far.
std::optional<physics::contact> level_presenter::trace_in_front() {
    int const player = model->local_player;
    auto const& view = model->camera_model.current;
    vector const& from = view.position;
    physics::segment const s(from, from + view.look * 0.5f);
    auto const linked = [this](int surface) {
        return (model->surfaces[static_cast<std::size_t>(surface)].surface_flags & linked_surface) != 0;
    };
    // The player is left out, as the segment starts at the player's own view and could otherwise
    // hit the player first.
    return physics->segment_query(s, view.sector, linked, [player](int thing) { return thing != player; });
}

// Sends "activated" to the cogs linked to whatever the trace hits, with the player as the source.
// A contact holds a surface or a thing, and the surface is tried first.
void level_presenter::activate() {
    int const player = model->local_player;
    if (model->find_thing(player) == nullptr) {
        return;
    }
    auto const hit = trace_in_front();
    if (!hit) {
        return;
    }
    value const zero(0);
    if (hit->surface) {
        int const surface = hit->surface.get_value();
        std::cout << "ACTIVATE SURFACE: " << surface << std::endl;
        scripts->send_message_to_linked(cog::message_id::activated, surface, message_type::surface, player,
                                        message_type::thing, zero, zero, zero, zero);
    } else if (hit->thing) {
        int const thing = hit->thing.get_value();
        std::cout << "ACTIVATE THING: " << thing << std::endl;
        scripts->send_message_to_linked(cog::message_id::activated, thing, message_type::thing, player,
                                        message_type::thing, zero, zero, zero, zero);
        // The handler may have destroyed the thing: the sound goes to a
        // living one only.
        if (model->find_thing(thing) != nullptr) {
            bus->fire_event(events::class_sound(thing, flags::sound_subclass_type::activate));
        }
    }
}

// A surface has no health to lose here, so its cogs just get the message; a thing goes through
// damage_thing, which sends the message and then lowers the health.
void level_presenter::damage() {
    int const player = model->local_player;
    if (model->find_thing(player) == nullptr) {
        return;
    }
    auto const hit = trace_in_front();
    if (!hit) {
        return;
    }
    if (hit->surface) {
        scripts->send_message_to_linked(cog::message_id::damaged, hit->surface.get_value(), message_type::surface,
                                        player, message_type::thing, value(1000), value(16), value(0),
                                        value(0));
    } else if (hit->thing) {
        damage_thing(hit->thing.get_value(), 1000.0f, utility::flag_set<flags::damage_flag>(attack_flags),
                     player);
    }
}

} // namespace tolm::game::world
