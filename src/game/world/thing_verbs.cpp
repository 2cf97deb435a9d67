// The thing verbs' operations.
#include "base/math/rotation.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/flags/puppet_submode_type.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/events/armed_mode_changed.hpp"
#include "game/world/events/taken.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <algorithm>
#include <cmath>

namespace tolm::game::world {

// -1, creating nothing, for a place or turn that is not finite.
int level_presenter::create_thing_at_pos(int tpl, int sector, vector const& position,
                                         vector const& orientation) {
    if (!is_finite(position) || !is_finite(orientation)) {
        return -1;
    }
    return create_thing(tpl, static_cast<unsigned int>(sector), position, math::make_euler(orientation));
}

float level_presenter::get_thing_health(thing_ref t) {
    return t.thing.health;
}

// Kept between 0 and the maximum; an amount that is not a number heals
// nothing.
void level_presenter::heal_thing(thing_ref t, float amount) {
    if (!std::isnan(amount)) {
        t.thing.health = std::max(0.0f, std::min(t.thing.maxhealth, t.thing.health + amount));
    }
}

level_presenter::vector level_presenter::get_thing_pos(thing_ref t) {
    return t.thing.position;
}

// The thing's forward axis, +y turned by its orientation; an orientation
// of no length has none.
level_presenter::vector level_presenter::get_thing_lvec(thing_ref t) {
    vector const look = t.thing.orient.transform(vector(0.0f, 1.0f, 0.0f));
    return is_finite(look) ? look : vector();
}

// The thing it was attached to, not the one that fired it.
int level_presenter::get_thing_parent(thing_ref t) {
    return t.thing.attached_thing;
}

int level_presenter::get_thing_sector(thing_ref t) {
    return t.thing.sector;
}

int level_presenter::get_thing_type(thing_ref t) {
    return static_cast<int>(t.thing.type);
}

void level_presenter::set_thing_light(thing_ref t, float light, float) {
    if (is_finite(light)) {
        t.thing.light = light;
    }
}

// A negative model id clears the mesh; one that names no model changes
// nothing.
void level_presenter::jk_set_weapon_mesh(thing_ref t, int model3d) {
    if (model3d < 0) {
        t.thing.weapon_mesh = nullptr;
    } else if (auto const* const found = find_asset<content::assets::model>(model3d)) {
        t.thing.weapon_mesh = found;
    }
}

void level_presenter::set_armed_mode(thing_ref t, flags::armed_mode mode) {
    bus->fire_event(events::armed_mode_changed(t.id, mode));
}

void level_presenter::take_item(thing_ref item, thing_ref taker) {
    bus->fire_event(events::taken(item.id, taker.id));
}

// Any entity may be asked; one without puppet animations has mode 0.
int level_presenter::get_major_mode(utility::entity_id thing) {
    auto const puppets = model->ecs.find_component<components::puppet_animations>(thing);
    return puppets.empty() ? 0 : static_cast<int>(puppets.begin()->value.mode);
}

// Fires from the firer's place, turned by its orientation, its head pitch
// and the error; -1, creating nothing and playing nothing, for a template
// that the level lacks or a turn or offset that gives no finite place.
int level_presenter::fire_projectile(thing_ref firer, int tpl, int sound, int submode, vector const& offset,
                                     vector const& error, float, int, float, float) {
    auto const* const projectile = model->find_template(tpl);
    if (projectile == nullptr || !is_finite(offset) || !is_finite(error)) {
        return -1;
    }
    int const firer_id = firer.id;
    auto const& f = firer.thing;
    quaternion const q =
        f.orient * math::make_rotation(vector(1.0f, 0.0f, 0.0f), f.headpitch) * math::make_euler(error);
    vector const start = f.position;
    vector const target = start + q.transform(offset);
    if (!is_finite(target) || !is_finite(q.transform(projectile->vel))) {
        return -1;
    }

    // Creation and the move run scripts: the things are looked up again
    // after each.
    int const id = create_thing(*projectile, static_cast<unsigned int>(f.sector), start, q);
    if (auto* const n = model->find_thing(id)) {
        n->parent_thing = firer_id;
    }
    adjust_thing_pos(id, target);
    if (auto* const n = model->find_thing(id)) {
        n->vel = q.transform(n->vel);
        if (sound >= 0) {
            sounds->play_sound_pos(sound, n->position, 1.0f, -1.0f, -1.0f,
                                   sounds::sound_presenter::sound_flags());
        }
    }
    if (submode >= 0 && model->find_thing(firer_id) != nullptr) {
        keys->play_mode(firer_id, static_cast<flags::puppet_submode_type>(submode));
    }
    return id;
}

void level_presenter::set_thing_rot_vel(thing_ref t, vector const& velocity) {
    if (is_finite(velocity)) {
        t.thing.angvel = velocity;
    }
}

// Added as it is, whatever the thing's mass.
void level_presenter::apply_force(thing_ref t, vector const& force) {
    vector const vel = t.thing.vel + force;
    if (is_finite(vel)) {
        t.thing.vel = vel;
    }
}

level_presenter::vector level_presenter::get_thing_thrust(thing_ref t) {
    return t.thing.thrust;
}

bool level_presenter::is_thing_moving(thing_ref t) {
    switch (t.thing.move) {
    case flags::move_type::physics:
        return math::length(t.thing.vel) > 1e-7f;
    case flags::move_type::path:
        return t.thing.is_moving_to_frame || t.thing.is_rotating_pivot;
    default:
        return false;
    }
}

} // namespace tolm::game::world
