/*
 * Gives things of weapon type a weapon component and decides what becomes of them when they touch
 * something. The component brings them into the update, which fades damage over the lifetime.
 * Touch events come over the bus and end in one of three ways: ignored, bounced, or an impact. An
 * impact creates a thing at the weapon, passes the damage on, and destroys the weapon last, since
 * the calls before it still name it.
 */
#include "game/world/aspects/weapon_controller_aspect.hpp"

#include "cog/message_id.hpp"
#include "cog/vm/value.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/events/touched_surface.hpp"
#include "game/world/events/touched_thing.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"

#include <algorithm>

namespace tolm::game::world::aspects {

namespace {

using cog::vm::value;
using flags::message_type;
using flags::thing_type;

// Weapon type flags.
constexpr std::int32_t ignores_shooter = 0x1;
constexpr std::int32_t explodes_on_world = 0x4;
constexpr std::int32_t explodes_on_flesh = 0x8;
constexpr std::int32_t bounces_on_marked = 0x400;
constexpr std::int32_t fades_damage = 0x4000;
constexpr std::int32_t bounces = 0x80000;

// Surface flag: projectiles with bounces_on_marked bounce off.
constexpr std::uint32_t bouncing_surface = 0x4000;

} // namespace

weapon_controller_aspect::weapon_controller_aspect(utility::component_system& cs, level_presenter& presenter)
    : inner_join_aspect(cs), presenter(presenter) {
    // Without this component the join would skip the thing, and its damage would not fade. The
    // touch handlers don't depend on it: they test the thing's type themselves.
    cs.bus.add_handler<events::thing_created>([this](events::thing_created& e) {
        if (e.tpl.type == thing_type::weapon) {
            this->cs.emplace_component<components::weapon>(e.thing);
        }
    });
    cs.bus.add_handler<events::touched_thing>([this](events::touched_thing& e) { touched_thing(e.thing, e.other); });
    cs.bus.add_handler<events::touched_surface>(
        [this](events::touched_surface& e) { touched_surface(e.thing, e.surface); });
}

void weapon_controller_aspect::update(utility::time const& time, utility::entity_id, components::weapon&,
                                      components::thing& thing) {
    // The negated test also turns away a timer that is not a number.
    if ((thing.typeflags & fades_damage) == 0 || !(thing.timer > 0.0f)) {
        return;
    }
    // The part of the lifetime left that this step takes; a step that reaches
    // or passes the end (or a lifetime already over) gives the minimum, not a
    // value beyond it.
    auto const dt = static_cast<float>(time.get_elapsed_seconds());
    // Taking the step's share of what is left makes the fade linear over the lifetime. With timer
    // 2, age 1 and a step of 0.5, x is 0.5, so damage 40 with minimum 20 becomes 30.
    float const left = thing.timer - thing.age;
    float const x = left > 0.0f ? std::clamp(dt / left, 0.0f, 1.0f) : 1.0f;
    thing.damage = (1.0f - x) * thing.damage + x * thing.mindamage;
}

void weapon_controller_aspect::touched_thing(utility::entity_id weapon, utility::entity_id other) {
    auto& model = presenter.get_model();
    auto const* const w = model.find_thing(weapon);
    auto const* const o = model.find_thing(other);
    if (w == nullptr || o == nullptr || w->type != thing_type::weapon) {
        return;
    }
    // Two things with the same parent, such as two shots of one shooter, pass through each other.
    // The test for -1 keeps things without a parent from counting as siblings.
    if (w->parent_thing != -1 && w->parent_thing == o->parent_thing) {
        return;
    }
    if (w->parent_thing == other && (w->typeflags & ignores_shooter) != 0) {
        return;
    }
    int tpl = 0;
    auto const other_type = static_cast<std::int32_t>(o->type);
    // Clearing bit 0x8 lets two type numbers that differ only in that bit both count as flesh.
    if ((other_type & ~0x8) == static_cast<std::int32_t>(thing_type::actor)) {
        tpl = (w->typeflags & explodes_on_flesh) != 0 ? w->explode : w->fleshhit;
    } else if (o->type == thing_type::item || o->type == thing_type::corpse) {
        // Items and corpses don't stop a projectile: nothing is created or damaged, and it flies
        // on.
        return;
    } else {
        tpl = (w->typeflags & explodes_on_world) != 0 ? w->explode : w->creatething;
    }
    // Read before creation and damage run scripts, which may change or free
    // the weapon.
    float const damage = w->damage;
    auto const damage_class = static_cast<std::uint32_t>(w->damageclass);
    presenter.create_thing_at_thing(tpl, weapon);
    presenter.damage_thing(other, damage, utility::flag_set<flags::damage_flag>(damage_class), weapon);
    presenter.destroy_thing(weapon);
}

void weapon_controller_aspect::touched_surface(utility::entity_id weapon, int surface) {
    auto& model = presenter.get_model();
    auto* const w = model.find_thing(weapon);
    auto const* const s = model.find_surface(surface);
    if (w == nullptr || s == nullptr || w->type != thing_type::weapon) {
        return;
    }
    if (((s->surface_flags & bouncing_surface) != 0 && (w->typeflags & bounces_on_marked) != 0) ||
        (w->typeflags & bounces) != 0) {
        // Negative when the weapon moves against the normal, that is, into the surface. A positive
        // value means it is already leaving, and mirroring it again would send it back in.
        float const into = math::dot(w->vel, s->normal);
        if (into > 0.0f) {
            return;
        }
        // After a bounce the projectile can hit its own shooter.
        w->typeflags &= ~ignores_shooter;
        // Mirrors the velocity at the surface and keeps its speed: with normal (0, 0, 1) and
        // velocity (1, 0, -3), into is -3 and the result is (1, 0, 3).
        w->vel = w->vel - 2.0f * into * s->normal;
        presenter.get_sounds().play_sound_class(weapon, flags::sound_subclass_type::deflected);
        return;
    }
    // Copied before the creation below, as in touched_thing, because w may no longer be valid
    // after it.
    float const damage = w->damage;
    int const damage_class = w->damageclass;
    presenter.create_thing_at_thing((w->typeflags & explodes_on_world) != 0 ? w->explode : w->creatething,
                                    weapon);
    // A surface has no damage handling here; its linked cogs get the amount and the damage class
    // as the first two values and decide what happens.
    presenter.get_scripts().send_message_to_linked(cog::message_id::damaged, surface, message_type::surface,
                                                   weapon, message_type::thing, value(damage),
                                                   value(damage_class), value(0), value(0));
    presenter.destroy_thing(weapon);
}

} // namespace tolm::game::world::aspects
