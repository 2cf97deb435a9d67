/*
 * Keeps characters on the ground or in the air, one update per character and pass. A non-zero
 * attach_flags runs the standing branch and zero the falling one, and both begin with a sweep
 * along the model's insert offset. The step_on methods set the attachment and set_is_falling
 * clears it; both tell cogs by message and other aspects by bus event, so the order of those calls
 * decides what listeners see. After the movement, update eases the saber's drawn length. Bus
 * handlers add the marker components and turn killed characters into corpses.
 */
#include "game/world/aspects/character_controller_aspect.hpp"

#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/events/standing_material_changed.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"

#include <cmath>
#include <limits>

namespace tolm::game::world::aspects {

namespace {

using flags::standing_material_type;
using flags::thing_type;

// Bits of attach_flags. The step_on methods assign one of them instead of or-ing it in, so
// stepping from a surface to a thing drops the surface bit.
constexpr std::int32_t on_surface = 0x1;
constexpr std::int32_t on_thing = 0x2;
// This bit and the next two belong to three different fields: physflags, thingflags and
// surface_flags. The floor bit has the same value as on_surface but is not interchangeable with
// it.
constexpr std::int32_t crouching = 0x10000;
constexpr std::int32_t standable = 0x40;
constexpr std::uint32_t floor = 0x1;

// Bits of saber_flags. The extending and retracting bits count only while saber_on is set; without
// it update clears both.
constexpr std::int32_t saber_on = 0x1;
constexpr std::int32_t saber_extending = 0x4;
constexpr std::int32_t saber_retracting = 0x8;

// The first matching flag wins, in table order.
struct material_flag {
    std::uint32_t flag;
    standing_material_type material;
};

// Order matters for a surface with several bits: flags 0x30000 hold both 0x10000 and 0x20000 and
// give metal, because that row comes first.
constexpr material_flag surface_materials[] = {
    {0x10000, standing_material_type::metal},       {0x80000, standing_material_type::earth},
    {0x40000, standing_material_type::puddle},      {0x20000, standing_material_type::water},
    {0x100000, standing_material_type::deep_water},
};

constexpr material_flag thing_materials[] = {
    {0x400000, standing_material_type::metal},
    {0x800000, standing_material_type::earth},
};

template <std::size_t N>
standing_material_type material_of(std::uint32_t flags, material_flag const (&table)[N]) {
    for (auto const& m : table) {
        if ((flags & m.flag) != 0) {
            return m.material;
        }
    }
    // Ground without a material bit still counts as hard, which keeps none free to mean that
    // nothing is stood on.
    return standing_material_type::hard;
}

bool finite(math::vector<3, float> const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The unit vector of v, or none for a vector of no usable length.
math::vector<3, float> unit(math::vector<3, float> const& v) {
    // isnormal turns down zero, subnormal, infinite and NaN lengths alike, so the division cannot
    // produce infinities from a tiny or zero length.
    float const length = math::length(v);
    return std::isnormal(length) ? v / length : math::vector<3, float>();
}

cog::vm::value const zero(0);

} // namespace

character_controller_aspect::character_controller_aspect(utility::component_system& cs,
                                                         level_presenter& presenter)
    : inner_join_aspect(cs), presenter(presenter) {
    cs.bus.add_handler<events::thing_created>([this](events::thing_created& e) {
        auto const type = e.tpl.type;
        if (type != thing_type::actor && type != thing_type::player) {
            return;
        }
        // A player gets both components, so it is moved here just as an actor is.
        this->cs.emplace_component<components::character>(e.thing);
        if (type == thing_type::player) {
            this->cs.emplace_component<components::player>(e.thing);
        }
    });
    cs.bus.add_handler<events::killed>([this](events::killed& e) {
        // One "killed" per character thing; the handlers it runs may change
        // the thing's components, so the thing is looked up, not walked.
        if (this->cs.find_component<components::character>(e.thing).empty()) {
            return;
        }
        if (auto* const t = this->presenter.get_model().find_thing(e.thing)) {
            on_killed(e.thing, *t, e.killer);
        }
    });
}

void character_controller_aspect::send(cog::message_id message, int sender, flags::message_type sender_type,
                                       utility::entity_id source) {
    presenter.get_scripts().send_message_to_linked(message, sender, sender_type, source,
                                                   flags::message_type::thing, zero, zero, zero, zero);
}

void character_controller_aspect::update(utility::time const& time, utility::entity_id id, components::character&,
                                         components::thing& thing) {
    double const dt = time.get_elapsed_seconds();
    // The branch is chosen once per update: a character that loses its ground in the standing
    // branch gets its first falling sweep at the next update.
    if (thing.attach_flags != 0) {
        update_standing(id, thing, dt);
    } else {
        update_falling(id, thing, dt);
    }

    // Things are destroyed at the end of the step and live in a paged
    // pool, so the thing outlives the messages sent above.
    std::int32_t& f = thing.saber_flags;
    float& drawn = thing.saber_extension;
    float const length = std::isfinite(thing.saber_length) ? thing.saber_length : 0.0f;
    // Eased by a share of the gap, the drawn length would stop a rounding
    // step short of its end for ever: a gap below the length's float
    // precision, or a step that no longer changes it, ends the easing.
    float const least = std::abs(length) * std::numeric_limits<float>::epsilon();
    float const before = drawn;
    // Clearing saber_on alone makes the blade vanish at once. A visible retraction needs saber_on
    // to stay set until the blade has shrunk to nothing.
    if ((f & saber_on) == 0) {
        f &= ~(saber_extending | saber_retracting);
        drawn = 0.0f;
    } else if ((f & saber_extending) != 0) {
        // Each step adds a share of the remaining gap. With length 1 and dt 0.05 the share is 0.3,
        // so the blade goes from 0 to 0.3 and then to 0.51. A dt above 1/6 overshoots, which the
        // test against length below catches.
        drawn += std::abs(drawn - length) * static_cast<float>(dt * 6.0);
        // A step of no time leaves the length unchanged too, so dt must be positive before an
        // unchanged length counts as the end.
        bool const stalled = dt > 0.0 && drawn == before;
        // The negated comparison is also true for NaN, so a drawn length that is not a number is
        // set to length instead of being eased for ever.
        if (drawn >= length || stalled || !(std::abs(length - drawn) > least)) {
            drawn = length;
            f &= ~saber_extending;
        }
    } else if ((f & saber_retracting) != 0) {
        // Shrinks by a share of what is left: with dt 0.05, 0.5 becomes 0.35 and then 0.245. A
        // share above 1 makes it negative, and the test below sets it to zero.
        drawn -= drawn * static_cast<float>(dt * 6.0);
        bool const stalled = dt > 0.0 && drawn == before;
        if (drawn <= 0.0f || stalled || !(drawn > least)) {
            drawn = 0.0f;
            // saber_on goes together with the retracting bit; if it stayed set, the next update
            // would take the last branch and show the full blade again.
            f &= ~(saber_on | saber_retracting);
        }
    } else {
        drawn = length;
    }
}

void character_controller_aspect::update_standing(utility::entity_id id, components::thing& thing,
                                                  double dt) {
    auto const g = run_walking_sweep(id, thing, dt);
    if (!g) {
        set_is_falling(id, thing);
        return;
    }
    if (g->surface) {
        int const s = g->surface.get_value();
        // Compares with the current attachment so that "entered" and the material event go out on
        // a change of ground, not at every update spent on the same surface.
        if ((thing.attach_flags & on_surface) == 0 || thing.attached_surface != s) {
            step_on_surface(id, thing, static_cast<unsigned int>(s), *g);
        }
    }
    if (g->thing) {
        int const other = g->thing.get_value();
        if ((thing.attach_flags & on_thing) == 0 || thing.attached_thing != other) {
            step_on_thing(id, thing, other, *g);
        }
    }
    // An upward thrust is the request to jump. The return matters: the velocity assigned at the
    // end of this method would overwrite the jump's upward speed.
    if (thing.thrust.z() > 0.0f) {
        jump(id, thing);
        return;
    }

    vector const n = g->normal;
    // Takes out the part of the thrust along the normal, so that walking follows the slope. For
    // normal (0, 0.6, 0.8) and thrust (0, 1, 0) the dot product is 0.6 and the result is (0, 0.64,
    // -0.48). This needs a normal of unit length.
    vector along = thing.thrust - n * math::dot(thing.thrust, n);
    if (g->surface) {
        if (auto const* const s = presenter.get_model().find_surface(g->surface.get_value())) {
            // The surface's own thrust is added without projection, so it carries a character that
            // gives no thrust itself.
            along = along + s->thrust;
        }
    }
    vector const offset = thing.model3d != nullptr ? thing.model3d->insert_offset : vector();
    // A crouched character keeps the direction of the insert offset but is held at its size plus
    // 0.01 from the contact point.
    vector const target = (thing.physflags & crouching) != 0
                              ? g->position + unit(offset) * (thing.size + 0.01f)
                              : g->position + offset;
    // The velocity is replaced, not added to, so leftover falling speed is gone once this runs. A
    // gap of 0.1 to the target gives a speed of 2, which covers the gap in 1/20 second.
    vector const velocity = (target - thing.position) * 20.0f + along;
    // A thrust or surface thrust that is not a number stops the character.
    thing.vel = finite(velocity) ? velocity : vector();
}

void character_controller_aspect::update_falling(utility::entity_id id, components::thing& thing, double dt) {
    auto const g = run_falling_sweep(id, thing, dt);
    auto const f = static_cast<float>(dt);
    // In the air thrust acts as an acceleration, scaled by dt, and its z part is left out, so an
    // upward thrust cannot lift a character that is already falling.
    vector const velocity = thing.vel + vector(thing.thrust.x(), thing.thrust.y(), 0.0f) * f;
    // A sum that is not finite is dropped and the previous velocity kept, unlike in the standing
    // branch, which stops the character.
    if (finite(velocity)) {
        thing.vel = velocity;
    }
    // Landing leaves the velocity alone; the standing branch sets it at the next update.
    if (g && g->surface) {
        land_on_surface(id, thing, static_cast<unsigned int>(g->surface.get_value()), *g);
    }
    if (g && g->thing) {
        land_on_thing(id, thing, g->thing.get_value(), *g);
    }
}

std::optional<physics::contact>
character_controller_aspect::sweep(utility::entity_id id, components::thing& thing, vector const& reach) {
    // Tested before the query so that no segment is built from NaN or infinite coordinates.
    if (thing.model3d == nullptr || !finite(thing.position) || !finite(reach)) {
        return {};
    }
    auto& physics = presenter.get_physics();
    return physics.segment_query(
        physics::segment(thing.position, thing.position - reach), thing.sector,
        [&physics, id](int surface) { return physics.surface_needs_collision_response(id, surface); },
        [&physics, id](int other) {
            // The segment starts at the character's own position, so the character itself has to
            // be ruled out as ground.
            return other != id && physics.thing_needs_collision_response(id, other);
        });
}

std::optional<physics::contact>
character_controller_aspect::run_walking_sweep(utility::entity_id id, components::thing& thing, double) {
    vector const offset = thing.model3d != nullptr ? thing.model3d->insert_offset : vector();
    // The reach is half as long again as the standing height, so the character follows ground that
    // drops away a little. With an offset of length 0.1 the sweep reaches 0.15, and ground 0.05
    // lower than usual is still found.
    return sweep(id, thing, offset * 1.5f);
}

std::optional<physics::contact>
character_controller_aspect::run_falling_sweep(utility::entity_id id, components::thing& thing, double) {
    vector const offset = thing.model3d != nullptr ? thing.model3d->insert_offset : vector();
    // Reaches no further than the insert offset, or the size when crouched, so a falling character
    // attaches later than a standing one would let go.
    return sweep(id, thing, (thing.physflags & crouching) != 0 ? unit(offset) * thing.size : offset);
}

bool character_controller_aspect::step_on_surface(utility::entity_id id, components::thing& thing,
                                                  unsigned int surface, contact const&) {
    auto const* const s = presenter.get_model().find_surface(static_cast<int>(surface));
    // A surface that is no floor, such as a wall, also ends the present attachment: set_is_falling
    // sends "exited" for the old ground.
    if (s == nullptr || (s->surface_flags & floor) == 0) {
        set_is_falling(id, thing);
        return false;
    }
    // The attachment is written before the message and the event, because get_standing_material
    // reads it and cogs may look at it.
    thing.attach_flags = on_surface;
    thing.attached_surface = static_cast<int>(surface);
    send(cog::message_id::entered, static_cast<int>(surface), flags::message_type::surface, id);
    cs.bus.fire_event(events::standing_material_changed(id, get_standing_material(thing)));
    return true;
}

bool character_controller_aspect::step_on_thing(utility::entity_id id, components::thing& thing, int other,
                                                contact const&) {
    auto const* const t = presenter.get_model().find_thing(other);
    // A thing that no longer exists is treated like one that cannot be stood on.
    if (t == nullptr || (t->thingflags & standable) == 0) {
        set_is_falling(id, thing);
        return false;
    }
    thing.attach_flags = on_thing;
    thing.attached_thing = other;
    thing.attached_thing_position = t->position;
    send(cog::message_id::entered, other, flags::message_type::thing, id);
    cs.bus.fire_event(events::standing_material_changed(id, get_standing_material(thing)));
    return true;
}

bool character_controller_aspect::land_on_surface(utility::entity_id id, components::thing& thing,
                                                  unsigned int surface, contact const& c) {
    if (!step_on_surface(id, thing, surface, c)) {
        return false;
    }
    // Fired after step_on_surface has announced the new material: the sound aspect picks its
    // landing sound from the material it last heard, which would still be none if the order were
    // reversed.
    cs.bus.fire_event(events::landed(id));
    return true;
}

bool character_controller_aspect::land_on_thing(utility::entity_id id, components::thing& thing, int other,
                                                contact const& c) {
    if (!step_on_thing(id, thing, other, c)) {
        return false;
    }
    cs.bus.fire_event(events::landed(id));
    return true;
}

void character_controller_aspect::set_is_falling(utility::entity_id id, components::thing& thing) {
    // The attached ids are needed for "exited", so the flags are cleared only after the message. A
    // character that is already falling sends no message but still fires the material event.
    if ((thing.attach_flags & on_thing) != 0) {
        send(cog::message_id::exited, thing.attached_thing, flags::message_type::thing, id);
    } else if ((thing.attach_flags & on_surface) != 0) {
        send(cog::message_id::exited, thing.attached_surface, flags::message_type::surface, id);
    }
    thing.attach_flags = 0;
    cs.bus.fire_event(events::standing_material_changed(id, standing_material_type::none));
}

void character_controller_aspect::jump(utility::entity_id id, components::thing& thing) {
    // Has to come before set_is_falling, which announces the material none: the sound aspect picks
    // the jump sound from the last material, and none has no sound.
    cs.bus.fire_event(events::jumped(id));
    set_is_falling(id, thing);
    // Adds to the present velocity, so walking speed carries into the jump: velocity (1, 0, 0)
    // with thrust z 3 becomes (1, 0, 3).
    thing.vel = thing.vel + vector(0.0f, 0.0f, thing.thrust.z());
}

flags::standing_material_type character_controller_aspect::get_standing_material(components::thing& thing) {
    auto& model = presenter.get_model();
    if ((thing.attach_flags & on_thing) != 0) {
        // A thing stood on that is gone tells nothing.
        auto const* const t = model.find_thing(thing.attached_thing);
        return t != nullptr ? material_of(static_cast<std::uint32_t>(t->thingflags), thing_materials)
                            : standing_material_type::none;
    }
    if ((thing.attach_flags & on_surface) != 0) {
        auto const* const s = model.find_surface(thing.attached_surface);
        return s != nullptr ? material_of(s->surface_flags, surface_materials) : standing_material_type::none;
    }
    return standing_material_type::none;
}

void character_controller_aspect::on_killed(utility::entity_id id, components::thing& thing,
                                            utility::entity_id killer) {
    presenter.get_scripts().send_message_to_linked(cog::message_id::killed, id, flags::message_type::thing,
                                                   killer, flags::message_type::thing, zero, zero, zero,
                                                   zero);
    // The type changes after the message has been sent. The character component stays, so update
    // goes on moving the corpse, while the puppet aspect stops choosing walk animations for this
    // type.
    thing.type = thing_type::corpse;
}

} // namespace tolm::game::world::aspects
