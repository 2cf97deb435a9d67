/*
 * Drives one looping walk key per puppet and plays landing and death as keys of their own. The
 * walk key is made when the thing is created and its id kept in the component; after that update
 * rewrites the key's animation, speed and priorities from the thing's velocity, turn rate and
 * crouch bit. Bus events change the mode, which selects the set of animations, and start the jump
 * animation. Death stops the walk key and forgets its id, after which the walk methods find
 * nothing to change.
 */
#include "game/world/aspects/puppet_animation_aspect.hpp"

#include "game/world/events/armed_mode_changed.hpp"
#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/keys/key_model.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"

#include <cmath>
#include <vector>

namespace tolm::game::world::aspects {

namespace {

using flags::puppet_mode_type;
using flags::puppet_submode_type;
using submode = puppet_submode_type;
using vector = components::thing::vector;

constexpr std::int32_t crouching = 0x10000;
// Sector flag: the puppet plays the second set of modes (3 to 5).
constexpr std::uint32_t alternate_modes = 0x2;

// Indexes by mode and then by submode without a range check, so the mode has to stay within the
// table; the armed mode handler stores 0 to 5.
content::assets::puppet_submode const& entry_of(components::puppet_animations const& c, submode s) {
    return c.puppet.modes[static_cast<std::size_t>(c.mode)][static_cast<std::size_t>(s)];
}

bool is_crouching(components::thing const& thing) {
    return (thing.physflags & crouching) != 0;
}

} // namespace

puppet_animation_aspect::puppet_animation_aspect(utility::component_system& cs, level_presenter& presenter)
    : inner_join_aspect(cs), presenter(presenter) {
    auto& bus = cs.bus;
    bus.add_handler<events::thing_created>([this](events::thing_created& e) {
        if (e.tpl.puppet == nullptr) {
            return;
        }
        this->cs.emplace_component<components::puppet_animations>(e.thing, *e.tpl.puppet, puppet_mode_type(0));
        each_puppet(e.thing, [&](components::puppet_animations& c) {
            c.walk_key = this->presenter.get_keys().play_mode(e.thing, submode::stand);
            // The walk key loops whatever the stand entry's flags say.
            if (auto* const key = find_walk_key(c)) {
                key->flags = keys::key_state{}.flags;
            }
        });
    });
    bus.add_handler<events::armed_mode_changed>([this](events::armed_mode_changed& e) {
        auto& model = this->presenter.get_model();
        auto const* const t = model.find_thing(e.thing);
        auto const* const sector = t == nullptr ? nullptr : model.find_sector(t->sector);
        int const alternate = sector != nullptr && (sector->flags & alternate_modes) != 0 ? 3 : 0;
        auto const armed = static_cast<std::int32_t>(e.mode);
        // An armed mode of 1 gives 1, or 4 in a sector with the alternate flag. A mode outside 0
        // to 2 gives 0 whatever the sector. The sector is read when the event arrives, so walking
        // into another one does not change the mode by itself.
        int const mode = armed >= 0 && armed <= 2 ? armed + alternate : 0;
        each_puppet(e.thing, [&](components::puppet_animations& c) { c.mode = puppet_mode_type(mode); });
    });
    bus.add_handler<events::jumped>([this](events::jumped& e) {
        auto* const t = this->presenter.get_model().find_thing(e.thing);
        if (t == nullptr) {
            return;
        }
        each_puppet(e.thing, [&](components::puppet_animations& c) {
            // This animation lasts while the character rises, since update leaves the walk key
            // alone until the vertical speed turns negative and drop takes over.
            set_walk_animation(*t, c, is_crouching(*t) ? submode::leap : submode::rising, 1.0f);
        });
    });
    bus.add_handler<events::landed>([this](events::landed& e) {
        each_puppet(e.thing,
                    [&](components::puppet_animations&) { this->presenter.get_keys().play_mode(e.thing, submode::land); });
    });
    bus.add_handler<events::killed>([this](events::killed& e) {
        each_puppet(e.thing, [&](components::puppet_animations& c) {
            // The id is reset along with the key, so updates after death find no walk key and
            // cannot start a walk animation over the death one.
            if (c.walk_key >= 0) {
                this->presenter.get_keys().stop_key(e.thing, c.walk_key, 0.0f);
                c.walk_key = -1;
            }
            this->presenter.get_keys().play_mode(e.thing, submode::death);
        });
    });
}

// Playing and stopping keys fires no events that reach these handlers, but
// the components are walked over a copy of their addresses all the same:
// nothing the walk does may erase them, and a copy keeps the walk valid if a
// change comes in.
template <typename F>
void puppet_animation_aspect::each_puppet(utility::entity_id thing, F f) {
    std::vector<components::puppet_animations*> list;
    for (auto& c : cs.find_component<components::puppet_animations>(thing)) {
        list.push_back(&c.value);
    }
    for (auto* c : list) {
        f(*c);
    }
}

// Gives the walk key or null, so callers have to test the result. An id whose key is gone is reset
// to -1, which spares later calls the lookup and keeps the old id from being used again.
keys::key_state* puppet_animation_aspect::find_walk_key(components::puppet_animations& component) {
    if (component.walk_key < 0) {
        return nullptr;
    }
    auto* const key = presenter.get_model().key_model.find_key(component.walk_key);
    if (key == nullptr) {
        component.walk_key = -1;
    }
    return key;
}

void puppet_animation_aspect::update(utility::time const&, utility::entity_id, components::puppet_animations& component,
                                     components::thing& thing) {
    // Runs at every update and may choose the same animation many times in a row;
    // set_walk_animation keeps the key's time in that case, so the loop does not restart.
    if (thing.attach_flags != 0) {
        update_standing_animation(thing, component);
    } else if (thing.vel.z() < 0.0f) {
        set_walk_animation(thing, component, submode::drop, 1.0f);
    }
    // Rising through the air keeps whatever the walk key plays.
}

void puppet_animation_aspect::update_standing_animation(components::thing& thing,
                                                        components::puppet_animations& component) {
    auto const& q = thing.orient;
    // The velocity in the thing's frame: q^-1 (0, v) q.
    math::quaternion<float> const inverse_q = [&] {
        float const norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
        // Dividing the conjugate by the squared length gives the true inverse even for a
        // quaternion that is not of unit length: w = 2 with the rest zero has a squared length of
        // 4 and gives w = 0.5. The test avoids dividing by zero.
        return norm > 0.0f ? math::quaternion<float>(q.w / norm, -q.x / norm, -q.y / norm, -q.z / norm)
                           : math::quaternion<float>();
    }();
    vector const local = inverse_q.transform(thing.vel);
    float const forward = local.y();
    float const side = local.x();

    float const s = math::length(thing.vel);
    double const yaw = thing.angvel.y();
    // Playback speed for turning, as a fraction of a full circle: a yaw of 90 gives 0.25. The sign
    // is dropped here and decides the direction further down.
    auto const turn = static_cast<float>(std::abs(yaw) / 360.0);

    if (is_crouching(thing)) {
        // Turning comes before moving when crouched. There is no still pose in this branch: with
        // neither turn nor movement the last case applies with speed 0.
        if (std::abs(yaw) > 0.0001) {
            // A yaw of 90 gives 0.25 * 20, a speed of 5.
            set_walk_animation(thing, component, submode::crouchforward, turn * 20.0f);
        } else if (forward < 0.0f && !(std::abs(side) > std::abs(forward))) {
            set_walk_animation(thing, component, submode::crouchback, s * 20.0f);
        } else {
            set_walk_animation(thing, component, submode::crouchforward, s * 20.0f);
        }
        return;
    }

    // Standing still is judged by the whole velocity, vertical part included, so small spring
    // corrections above this limit already count as movement.
    if (s < 0.001f) {
        if (yaw > 60.0) {
            set_walk_animation(thing, component, submode::turnright, turn);
        } else if (yaw < -60.0) {
            set_walk_animation(thing, component, submode::turnleft, turn);
        } else if (std::abs(yaw) < 0.001) {
            set_walk_animation(thing, component, submode::stand, 1.0f);
        } else if (auto* const key = find_walk_key(component);
                   key != nullptr && key->animation != entry_of(component, submode::stand).animation) {
            key->speed = turn;
        }
        return;
    }

    // What remains when no case below applies: forward is zero or negative and the sideways part
    // is not the larger one.
    submode chosen = submode::walkback;
    // An exact diagonal counts as forward or backward, because the comparison is strict. A forward
    // speed of 0.6 with 0.2 sideways gives run, played at about 0.632 * 20 = 12.6; 0.3 forward
    // with 0.2 sideways gives walk.
    if (std::abs(forward) < std::abs(side)) {
        chosen = side >= 0.0f ? submode::straferight : submode::strafeleft;
    } else if (forward > 0.5f) {
        chosen = submode::run;
    } else if (forward > 0.0f) {
        chosen = submode::walk;
    }
    set_walk_animation(thing, component, chosen, s * 20.0f);
}

void puppet_animation_aspect::set_walk_animation(components::thing& thing,
                                                 components::puppet_animations& component, submode chosen,
                                                 float speed) {
    // A corpse keeps its death animation even if a walk key can still be found for it.
    if (thing.type == flags::thing_type::corpse) {
        return;
    }
    auto* const key = find_walk_key(component);
    if (key == nullptr || key->animation == nullptr) {
        return;
    }
    auto const& entry = entry_of(component, chosen);
    // Compared before the new animation is assigned. Time restarts on a real change only;
    // resetting it at each call would hold the animation at its first frame.
    if (key->animation != entry.animation) {
        key->time = 0.0;
    }
    key->animation = entry.animation;
    key->speed = speed;
    key->flags = keys::key_state{}.flags;
    // Both priorities are taken from the chosen entry at each call, so they stay matched to the
    // animation when the mode or submode changes.
    key->priority[0] = static_cast<std::int32_t>(entry.hi_priority);
    key->priority[1] = static_cast<std::int32_t>(entry.lo_priority);
}

void puppet_animation_aspect::set_walk_animation_speed(components::puppet_animations& component, float speed) {
    if (auto* const key = find_walk_key(component)) {
        key->speed = speed;
    }
}

bool puppet_animation_aspect::is_walk_animation_mode(components::puppet_animations& component, submode s) {
    auto const* const key = find_walk_key(component);
    // Compares animations, not submodes, so two submodes that share an animation in the current
    // mode both give true.
    return key != nullptr && key->animation == entry_of(component, s).animation;
}

} // namespace tolm::game::world::aspects
