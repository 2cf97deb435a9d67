/*
 * Moves the level's things once per update, finds what they touch, and answers segment queries
 * against surfaces and things. An update first caches the things by id and lists which sectors
 * each can reach; the physics steps draw their contacts from those lists, fit the velocity to them
 * and place the thing. Path movers and attached things follow, because the physics steps decide
 * which path movers are blocked. Touches gather in sets and become events only at the end. Placing
 * a thing can run scripts that destroy things, so pointers are fetched again through thing_at
 * afterwards. Segment queries share the sector lists and the candidate buffer with the contact
 * search.
 */
#include "game/world/physics/physics_presenter.hpp"

#include "base/events/destroyed.hpp"
#include "base/math/rotation.hpp"
#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "game/world/events/touched_surface.hpp"
#include "game/world/events/touched_thing.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/queries.hpp"
#include "game/world/scripts/script_presenter.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace tolm::game::world::physics {

namespace {

using flags::move_type;
using flags::thing_type;

bool is_finite(vector const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool is_finite(math::quaternion<float> const& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// A radius that data or scripts gave; one that is not a finite size is none.
float usable_radius(float size) {
    return std::isfinite(size) && size > 0.0f ? size : 0.0f;
}

// The push of a contact at dist from a sphere's centre: radius / dist - 1.
// A centre on the contact point has no depth to measure; it is pushed as if
// sunk to a hundredth of its radius.
float push_of(float radius, float dist) {
    // With radius 1, a distance of 0.8 gives 0.25, a distance of 1 gives 0, and a distance of 0
    // counts as 0.01 and gives 99.
    float const least = radius * 0.01f;
    return radius / std::max(dist, least) - 1.0f;
}

// The unit vector of d, or the fallback for a vector of no usable length.
vector unit_or(vector const& d, float length, vector const& fallback) {
    // isnormal turns down zero, subnormal, infinite and NaN lengths alike, so the division is done
    // only by a length that yields a usable direction.
    return std::isnormal(length) ? d / length : fallback;
}

// A point found on a surface, as the sphere touches it: the offset from the
// point to the centre and its length. Nothing when no point was found or the
// point lies beyond the radius (or the length is not a number).
struct sphere_touch {
    vector point;
    vector offset;
    float distance;
};

utility::maybe<sphere_touch> touch_of(physics::sphere const& sphere, utility::maybe<vector> const& p) {
    if (!p) {
        return {};
    }
    vector const d = sphere.centre - p.get_value();
    float const dist = math::length(d);
    // Written as a negation so that a NaN distance, which fails every comparison, is refused too.
    if (!(dist <= sphere.radius)) {
        return {};
    }
    return sphere_touch{p.get_value(), d, dist};
}

// Other things of move type physics still get their spin and velocity updated in
// physics_thing_step, but are not moved there.
bool moves_by_contacts(components::thing const& t) {
    bool const type = t.type == thing_type::actor || t.type == thing_type::weapon ||
                      t.type == thing_type::corpse || t.type == thing_type::player;
    return type && (t.collide == 1 || t.collide == 2);
}

bool is_path_moving(components::thing const& t) {
    return t.is_moving_to_frame || t.is_rotating_pivot;
}

bool is_in(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

cog::vm::value const zero(0);

} // namespace

// The node visitor holds references to this object's own contacts and touched_things, so what it
// finds on a model lands in the same lists as the sphere contacts.
physics_presenter::physics_presenter(level_presenter& presenter)
    : presenter(presenter), node_visitor(*this, contacts, touched_things), query_visitor(*this) {}

// Keeps pointers to the level and the bus, so both must outlive their use here. The handler
// empties the cache slot of a destroyed entity; without it thing_at would go on handing out a
// dangling pointer until the next update refills the table.
void physics_presenter::start(level_model& started, utility::event_bus& started_bus) {
    model = &started;
    bus = &started_bus;
    sector_things.assign(model->sectors.size(), {});
    model->ecs.bus.add_handler<tolm::events::destroyed>([this](tolm::events::destroyed& e) {
        if (is_in(e.entity, things_by_id.size())) {
            things_by_id[static_cast<std::size_t>(e.entity)] = nullptr;
        }
    });
}

// The cache filled by update is tried first. An empty slot or an id beyond the table, such as that
// of a thing created during the update, falls back to the model's own lookup.
components::thing* physics_presenter::thing_at(int id) {
    if (is_in(id, things_by_id.size())) {
        if (auto* const t = things_by_id[static_cast<std::size_t>(id)]) {
            return t;
        }
    }
    return model->find_thing(id);
}

void physics_presenter::register_verbs(cog::verbs::verb_table&, level_state&) {}

void physics_presenter::update(utility::time const& time) {
    double const dt = time.get_elapsed_seconds();
    touched_things.clear();
    touched_surfaces.clear();

    auto& pool = model->ecs.get_pool<components::thing>();
    // Messages sent while things move may create and destroy things: the
    // walks go over the ids the pool held at their start, each looked up
    // again before use.
    stepped.clear();
    // The table keeps its size from the last update, so old pointers are wiped before the pool's
    // present things are entered.
    std::fill(things_by_id.begin(), things_by_id.end(), nullptr);
    for (auto& entry : pool) {
        // A block lasts for one update: it is cleared here, set by the physics steps and read by
        // the path pass below.
        entry.value.is_blocked = false;
        int const id = entry.entity;
        stepped.push_back(id);
        if (id >= 0) {
            if (static_cast<std::size_t>(id) >= things_by_id.size()) {
                things_by_id.resize(static_cast<std::size_t>(id) + 1, nullptr);
            }
            things_by_id[static_cast<std::size_t>(id)] = &entry.value;
        }
    }

    // Must come before the first step, since the contact searches read the sector lists it builds
    // and nothing refreshes them while things move.
    physics_calculate_broadphase(dt);

    for (int const id : stepped) {
        if (auto* const t = thing_at(id); t != nullptr && t->move == move_type::physics) {
            physics_thing_step(id, *t, dt);
        }
    }

    for (int const id : stepped) {
        auto* const t = thing_at(id);
        if (t == nullptr) {
            continue;
        }
        // A paused path mover also takes this branch. It is then left where it is by
        // update_thing_path_moving, and is not carried by a host either.
        if (is_path_moving(*t)) {
            // A blocked mover stays put for this update and only reports it. Its path state is
            // kept, so it tries again in the next update unless a script changes that.
            if (t->is_blocked) {
                presenter.get_scripts().send_message_to_linked(cog::message_id::blocked, id,
                                                               flags::message_type::thing, -1,
                                                               flags::message_type::none, zero, zero, zero, zero);
            } else {
                update_thing_path_moving(id, *t, dt);
            }
        } else if ((t->attach_flags & 0x4) != 0) {
            // The thing shifts by what its host moved since the position last stored: a host going
            // from 2 to 5 takes a thing at 10 to 13. For a physics thing, physics_thing_step has
            // already renewed the stored position, so only later movement of the host is added
            // here.
            if (auto const* const host = thing_at(t->attached_thing)) {
                vector const host_position = host->position;
                vector const moved = t->position + (host_position - t->attached_thing_position);
                // Stored before the thing is placed, because the placing may destroy it.
                t->attached_thing_position = host_position;
                if (is_finite(moved)) {
                    presenter.adjust_thing_pos(id, moved);
                }
            }
        }
    }

    // A handler may search contacts, which adds to the sets: the walks go
    // over the sets taken out of them.
    auto const surfaces = std::move(touched_surfaces);
    // A moved-from set is left in an unspecified state, so it is cleared before handlers can add
    // to it.
    touched_surfaces.clear();
    auto const things = std::move(touched_things);
    touched_things.clear();
    for (auto const& [thing, surface] : surfaces) {
        bus->fire_event(events::touched_surface(thing, surface));
    }
    // Each pair is stored once, smaller id first, and reported from both sides: 3 and 7 give the
    // events (3, 7) and (7, 3).
    for (auto const& [a, b] : things) {
        bus->fire_event(events::touched_thing(a, b));
        bus->fire_event(events::touched_thing(b, a));
    }

#if defined(TOLM_CHECK_FINITE)
    for (auto const& entry : pool) {
        assert(is_finite(entry.value.position) && is_finite(entry.value.vel) && is_finite(entry.value.orient));
    }
#endif
}

// Builds the lists in both directions: sector_things holds the things reaching each sector, and
// thing_sector_ranges holds each thing's slice of thing_sectors. The sectors are found by flooding
// from the thing's own sector through adjoins, as far as its box overlaps theirs.
void physics_presenter::physics_calculate_broadphase(double dt) {
    thing_sector_ranges.clear();
    thing_sectors.clear();
    // The cached candidates came from the old lists, so they are declared to belong to no thing.
    candidates_of = -1;
    for (auto& things : sector_things) {
        things.clear();
    }
    auto const f = static_cast<float>(dt);
    std::size_t const sector_count = model->sectors.size();

    for (auto& entry : model->ecs.get_pool<components::thing>()) {
        int const id = entry.entity;
        auto& t = entry.value;
        // What scripts gave that is not a number is taken back to rest here,
        // before anything moves by it.
        if (!is_finite(t.vel)) {
            t.vel = vector();
        }
        if (!is_finite(t.angvel)) {
            t.angvel = vector();
        }
        if (!is_finite(t.rotthrust)) {
            t.rotthrust = vector();
        }
        if (!is_finite(t.orient)) {
            t.orient = math::quaternion<float>();
        }

        // The box covers the move size plus the way the thing can go at its present velocity: a
        // move size of 0.5 at speed 10 over 0.1 seconds gives 1.5 on every side.
        float const r = t.movesize + math::length(t.vel) * f;
        vector const least = t.position - vector(r, r, r);
        vector const most = t.position + vector(r, r, r);

        std::size_t const first = thing_sectors.size();
        // A new stamp for each thing makes all earlier marks stale without clearing the array.
        // When the counter wraps to 0, or the sector count changes, the marks are reset and
        // counting restarts at 1, so 0 can stand for unvisited.
        if (broadphase_visited.size() != sector_count || ++broadphase_stamp == 0) {
            broadphase_visited.assign(sector_count, 0);
            broadphase_stamp = 1;
        }
        broadphase_stack.clear();
        // A thing whose sector is not in the level floods nothing and ends with an empty range.
        if (is_in(t.sector, sector_count)) {
            broadphase_stack.push_back(t.sector);
        }
        // Each sector is marked once and pushes its adjoins once, so the
        // flood ends after as many pushes as the level has adjoins.
        while (!broadphase_stack.empty()) {
            int const s = broadphase_stack.back();
            broadphase_stack.pop_back();
            if (broadphase_visited[static_cast<std::size_t>(s)] == broadphase_stamp) {
                continue;
            }
            auto const& sector = model->sectors[static_cast<std::size_t>(s)];
            auto const& box = sector.bound_box;
            bool rejected = false;
            for (std::size_t axis = 0; axis < 3; ++axis) {
                // The comparisons are strict, so boxes that just touch count as overlapping.
                rejected = rejected || least[axis] > box.max[axis] || most[axis] < box.min[axis];
            }
            // A rejected sector is not marked and passes nothing on; if another adjoin leads to
            // it, it is tested and rejected again.
            if (rejected) {
                continue;
            }
            broadphase_visited[static_cast<std::size_t>(s)] = broadphase_stamp;
            sector_things[static_cast<std::size_t>(s)].push_back(id);
            thing_sectors.push_back(s);
            for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
                auto const& surface = model->surfaces[static_cast<std::size_t>(i)];
                if (surface.adjoin >= 0 && is_in(surface.adjoined_sector, sector_count)) {
                    broadphase_stack.push_back(surface.adjoined_sector);
                }
            }
        }
        if (id >= 0) {
            if (static_cast<std::size_t>(id) >= thing_sector_ranges.size()) {
                thing_sector_ranges.resize(static_cast<std::size_t>(id) + 1, {0, 0});
            }
            // The range is half open. A first thing in three sectors gets {0, 3} and a second in
            // two gets {3, 5}; ids that had no thing keep the empty {0, 0}.
            thing_sector_ranges[static_cast<std::size_t>(id)] = {first, thing_sectors.size()};
        }
    }
}

// Calls f with the thing's sectors, the last one found first. A thing created after the broadphase
// has no range or an empty one, so it meets nothing until the next update.
template <typename F>
void physics_presenter::for_each_sector_of(int thing, F&& f) const {
    if (!is_in(thing, thing_sector_ranges.size())) {
        return;
    }
    auto const [first, last] = thing_sector_ranges[static_cast<std::size_t>(thing)];
    for (std::size_t k = last; k > first; --k) {
        f(thing_sectors[k - 1]);
    }
}

void physics_presenter::gather_candidates(std::vector<int> const& sectors) {
    candidates.clear();
    for (int const s : sectors) {
        auto const& things = sector_things[static_cast<std::size_t>(s)];
        candidates.insert(candidates.end(), things.begin(), things.end());
    }
    // A thing reaching several sectors is listed in each. Sorting brings the repeats together for
    // unique to drop: {4, 2} and {2, 9} become {2, 4, 9}.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

// Updates spin, velocity and orientation, adds the velocity of a host, and then moves the thing in
// sub-steps that each gather contacts, fit the velocity to them and place it. It may run scripts
// through the placing, so the reference passed in must not be used after that; the local pointer
// is renewed instead.
void physics_presenter::physics_thing_step(int id, components::thing& thing, double dt) {
    auto const f = static_cast<float>(dt);
    components::thing* t = &thing;

    if ((t->physflags & 0x1000) != 0) {
        t->angvel = t->angvel + t->rotthrust * f;
    }
    // An attached thing does not fall. For the others, a gravity of 4 over half a second takes 2
    // off the vertical velocity.
    if ((t->physflags & 0x1) != 0 && t->attach_flags == 0) {
        float const g = std::isfinite(model->header.gravity) ? model->header.gravity : 0.0f;
        t->vel = t->vel + vector(0.0f, 0.0f, -g) * f;
    }
    if (!is_finite(t->angvel)) {
        t->angvel = vector();
    }
    if (math::quaternion<float> const turned = t->orient * math::make_euler(t->angvel * f); is_finite(turned)) {
        t->orient = turned;
    }

    // The start-up step has no elapsed time to take a host's displacement
    // over: it adds no velocity then. A host that no longer exists carries
    // nothing.
    vector a;
    // The host's displacement is turned into a velocity: 0.5 units in 0.1 seconds gives 5. The
    // host's position is stored even when no time has passed, so that displacement is not made up
    // for later.
    if ((t->attach_flags & (0x2 | 0x4)) != 0) {
        if (auto const* const host = thing_at(t->attached_thing)) {
            if (f > 0.0f) {
                a = (host->position - t->attached_thing_position) / f;
            }
            t->attached_thing_position = host->position;
        }
        if (!is_finite(a)) {
            a = vector();
        }
    }
    // The host's part is in the velocity only while the contacts are resolved and the thing is
    // moved; the last line of the method takes it off again.
    t->vel = t->vel + a;
    if (!is_finite(t->vel)) {
        t->vel = vector();
    }

    if (moves_by_contacts(*t)) {
        float const radius = usable_radius(t->size);
        double const speed = math::length(t->vel);
        // Sub-steps of the bound, but no more than max_sub_steps: a huge
        // speed would give more steps than a frame can take. A move size of
        // 0 (or none that is a number) would give steps that never cover the
        // frame: such a thing, like one at rest, takes the frame at once.
        double bound = 0.5 * static_cast<double>(t->movesize) / speed;
        // The bound is the time in which the thing covers half its move size: 0.4 at speed 2 gives
        // 0.1 seconds. The negated tests also catch NaN.
        if (!(speed > 0.0) || !(bound > 0.0)) {
            bound = dt;
        }
        double remaining = dt;
        // With 0.25 seconds and a bound of 0.1, the steps are 0.1, 0.1 and 0.05. An update without
        // elapsed time runs none.
        for (int sub = 0; remaining > 0.0 && sub < max_sub_steps; ++sub) {
            double const this_step = std::min(bound, remaining);
            // Contacts belong to one position, so each sub-step gathers them afresh; both searches
            // append to the same list.
            contacts.clear();
            physics::sphere const moving{t->position, radius};
            physics_find_sector_resting_manifolds(moving, id);
            physics_find_thing_resting_manifolds(moving, id);

            vector v = t->vel;
            bool pushed = false;
            for (auto const& c : contacts) {
                float const d = math::dot(c.normal, c.velocity);
                // A contact that pushes faster along its normal than the thing moves brings it up
                // to that speed. With a push of 2 and a velocity of -1 along the normal, 3 is
                // added.
                if (d > 0.0f && math::dot(c.normal, v) < d) {
                    v = v + c.normal * (d - math::dot(c.normal, v));
                    pushed = true;
                }
            }

            bool resolved = false;
            // Taking out the motion into one contact can drive the thing into another, as in a
            // corner. The passes repeat until one changes the velocity by less than about 0.001,
            // five at most.
            for (int pass = 0; pass < 5 && !resolved; ++pass) {
                vector w = v;
                for (auto const& c : contacts) {
                    float const into = math::dot(c.normal, w);
                    // A contact the thing is leaving or sliding along needs no correction.
                    if (!(into < 0.0f)) {
                        continue;
                    }
                    float const along = math::dot(c.velocity, w);
                    // The contact is at rest or does not move along with the thing, so the part
                    // going into it is removed: a normal of (0, 0, 1) turns (3, 0, -2) into (3, 0,
                    // 0).
                    if (along <= 0.0f) {
                        w = w - c.normal * into;
                        pushed = true;
                        continue;
                    }
                    float const s = math::length(c.velocity);
                    // The contact moves in a direction the thing shares, so the thing may go along
                    // with it but no faster: 5 along a contact moving at 2 loses 3.
                    if (along / s > s) {
                        w = w - (c.velocity / s) * (along / s - s);
                        pushed = true;
                    }
                }
                vector const delta = w - v;
                v = w;
                resolved = math::dot(delta, delta) < 1e-6f;
            }
            // A velocity too large to resolve in floats counts as unresolved.
            resolved = resolved && is_finite(v);

            // With no velocity that suits all contacts, the rest of this update's movement is
            // dropped. A weapon keeps its velocity, anything else is stopped.
            if (!resolved) {
                if (t->type != thing_type::weapon) {
                    t->vel = vector();
                }
                break;
            }
            // A weapon ends its movement at the contact, before v is stored, so it keeps the
            // velocity it came with. The touch itself is already in the sets and is reported at
            // the end of the update.
            if (t->type == thing_type::weapon && pushed) {
                break;
            }

            vector const moved = t->position + v * static_cast<float>(this_step);
            if (!is_finite(moved)) {
                t->vel = vector();
                break;
            }
            t->vel = v;
            // A thing whose push could not be followed in full is marked as blocked. If a lift
            // pushes up at 2 and a ceiling holds the rider at 0, the lift is blocked and the path
            // pass will not move it.
            for (auto const& c : contacts) {
                float const d = math::dot(c.normal, c.velocity);
                if (c.thing && d > 0.0f && math::dot(c.normal, v) < d) {
                    if (auto* const pusher = thing_at(c.thing.get_value())) {
                        pusher->is_blocked = true;
                    }
                }
            }
            // The sector messages of the move may destroy the thing.
            presenter.adjust_thing_pos(id, moved);
            // The early return skips the code after the loop, which would write to a thing that no
            // longer exists.
            t = thing_at(id);
            if (t == nullptr) {
                return;
            }
            // The full bound is taken off even for a shorter last step, which brings the remainder
            // to zero or below and ends the loop.
            remaining -= bound;
        }
    }

    t->vel = t->vel - a;
}

void physics_presenter::physics_find_sector_resting_manifolds(physics::sphere const& sphere, int thing) {
    for_each_sector_of(thing, [&](int s) {
        auto const& sector = model->sectors[static_cast<std::size_t>(s)];
        for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
            // Surfaces the thing may pass through are skipped entirely, so they are not recorded
            // as touched.
            if (!surface_needs_collision_response(thing, i)) {
                continue;
            }
            auto const& surface = model->surfaces[static_cast<std::size_t>(i)];
            auto const touch = touch_of(
                sphere, bounded_closest_point_on_surface(sphere.centre, model->level, surface, sphere.radius));
            if (!touch) {
                continue;
            }
            auto const& [point, d, dist] = touch.get_value();
            // The contact normal points from the touched point to the centre, which at an edge
            // differs from the surface normal. The velocity runs along the surface normal and
            // grows with the depth, so a sunken sphere is pushed out: radius 1 at distance 0.8
            // gives 0.25.
            contact c(point, unit_or(d, dist, surface.normal), surface.normal * push_of(sphere.radius, dist));
            c.surface = i;
            contacts.push_back(c);
            // Being a set, this keeps one entry per surface however many sub-steps find it.
            touched_surfaces.emplace(thing, i);
        }
    });
}

void physics_presenter::physics_find_thing_resting_manifolds(physics::sphere const& sphere, int thing) {
    // The candidates stay those of the thing over its sub-steps.
    if (candidates_of != thing) {
        sectors_of_thing.clear();
        for_each_sector_of(thing, [&](int s) { sectors_of_thing.push_back(s); });
        gather_candidates(sectors_of_thing);
        candidates_of = thing;
    }

    for (std::size_t k = 0; k < candidates.size(); ++k) {
        int const other = candidates[k];
        if (other == thing) {
            continue;
        }
        auto const* const o = thing_at(other);
        if (o == nullptr) {
            continue;
        }
        vector const d = sphere.centre - o->position;
        float const dist = math::length(d);
        // Sizes of 0.5 and 0.3 meet up to a distance of 0.8. For a thing with a model this is only
        // the coarse test before its faces are walked.
        if (!(dist <= o->size + sphere.radius)) {
            continue;
        }
        if (o->collide == 1) {
            if (thing_needs_collision_response(thing, other)) {
                // Two things at one point are parted upward.
                vector const n = unit_or(d, dist, vector(0.0f, 0.0f, 1.0f));
                vector const point = o->position + n * o->size;
                vector velocity;
                // A physics thing pushes with its own velocity and a path mover with that of the
                // touched point; one of another move type counts as standing still.
                if (o->move == move_type::physics) {
                    velocity = o->vel;
                } else if (o->move == move_type::path) {
                    velocity = get_thing_path_moving_point_velocity(other, point);
                }
                contact c(point, n, velocity);
                c.thing = other;
                contacts.push_back(c);
            }
            // The touch is recorded even when no response is needed, so things that pass through
            // each other still report it. Ordering the ids makes both things' searches give the
            // same entry.
            touched_things.emplace(std::min(thing, other), std::max(thing, other));
        } else if (o->collide == 3 && o->model3d != nullptr) {
            // The visitor is shared between walks, so all of these inputs have to be set before
            // each one.
            node_visitor.needs_response = thing_needs_collision_response(thing, other);
            node_visitor.mover = thing;
            node_visitor.owner = other;
            node_visitor.sphere = sphere;
            walk_model(node_visitor, *o);
        }
    }
}

// The thing's model posed by its key mix, without puppet or head pitch.
template <typename V>
void physics_presenter::walk_model(V& visitor, components::thing const& t) {
    // The model is dereferenced without a test, so callers check model3d for null first.
    presenter.get_keys().visit_mesh_hierarchy(visitor, *t.model3d, t.position, t.orient, t.key_mix, nullptr,
                                              0.0f);
}

// A surface without a usable adjoin is solid. Otherwise the adjoin's flags decide, and the bits
// for actors and players win over the passable bit: flags 0xA stop an actor but let a player
// through.
bool physics_presenter::surface_needs_collision_response(int thing, int surface) {
    auto const* const s = model->find_surface(surface);
    if (s == nullptr) {
        return false;
    }
    if (s->adjoin < 0) {
        return true;
    }
    if (!is_in(s->adjoin, model->adjoins.size())) {
        return true;
    }
    std::uint32_t const adjoin = model->adjoins[static_cast<std::size_t>(s->adjoin)].flags;
    auto const* const t = thing_at(thing);
    if (t != nullptr && t->type == thing_type::actor && (adjoin & 0x8) != 0) {
        return true;
    }
    if (t != nullptr && t->type == thing_type::player && (adjoin & 0x10) != 0) {
        return true;
    }
    return (adjoin & 0x2) == 0;
}

// The answer depends on which thing is moving: a corpse is stopped by debris, while debris is not
// stopped by a corpse. A weapon never gets a response from a thing, only the recorded touch.
bool physics_presenter::thing_needs_collision_response(int thing, int other) {
    auto const* const t = thing_at(thing);
    auto const* const o = thing_at(other);
    if (t == nullptr || o == nullptr) {
        return false;
    }
    auto const solid = [](thing_type type) {
        return type == thing_type::actor || type == thing_type::debris || type == thing_type::cog ||
               type == thing_type::player;
    };
    if (solid(t->type)) {
        return solid(o->type);
    }
    if (t->type == thing_type::corpse) {
        return o->type == thing_type::debris || o->type == thing_type::cog;
    }
    return false;
}

// Finds the nearest accepted hit in two stages: the surfaces of the sectors the segment passes
// through, then the things listed in those sectors. The nearest distance carries over, so a thing
// counts only when it lies before the surface hit. The hit's velocity is zero, and a start sector
// outside the level gives nothing.
std::optional<contact> physics_presenter::segment_query(segment const& s, int start_sector,
                                                        filter const& surface_filter, filter const& thing_filter) {
    std::size_t const sector_count = model->sectors.size();
    if (!is_in(start_sector, sector_count)) {
        return {};
    }
    auto const& start = std::get<0>(s);
    query_visited.assign(sector_count, false);
    query_sectors.clear();
    query_stack.clear();
    query_stack.push_back(start_sector);

    float nearest = std::numeric_limits<float>::max();
    std::optional<contact> hit;
    // Each sector is visited once, so the walk ends.
    while (!query_stack.empty()) {
        int const sector_index = query_stack.back();
        query_stack.pop_back();
        if (query_visited[static_cast<std::size_t>(sector_index)]) {
            continue;
        }
        query_visited[static_cast<std::size_t>(sector_index)] = true;
        query_sectors.push_back(sector_index);
        auto const& sector = model->sectors[static_cast<std::size_t>(sector_index)];
        for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
            auto const& surface = model->surfaces[static_cast<std::size_t>(i)];
            auto const p = segment_surface_intersection_point(s, model->level, surface);
            if (!p) {
                continue;
            }
            float const distance = math::length(p.get_value() - start);
            // The filter decides only what counts as a hit. The walk goes on through an adjoin
            // whether or not its surface was accepted, and on equal distances the earlier hit
            // stays.
            if (surface_filter(i) && distance < nearest) {
                hit.emplace(p.get_value(), surface.normal, vector());
                hit->surface = i;
                nearest = distance;
            }
            if (surface.adjoin >= 0 && is_in(surface.adjoined_sector, sector_count)) {
                query_stack.push_back(surface.adjoined_sector);
            }
        }
    }

    // The filters may be scripts' own code paths; the candidates are a copy
    // of no one else's list, refilled only here and by the thing contacts.
    if (sector_things.size() != sector_count) {
        // Sector lists that do not match the level cannot be indexed by its sectors, so the
        // surface hit alone is the answer.
        return hit;
    }
    gather_candidates(query_sectors);
    // The shared buffer no longer holds a moving thing's candidates. Without this reset, a query
    // made from a script between two sub-steps would leave that thing with the wrong ones.
    candidates_of = -1;
    std::vector<int> const found = candidates;
    for (int const id : found) {
        auto const* const t = thing_at(id);
        if (t == nullptr || !thing_filter(id)) {
            continue;
        }
        if (t->collide == 1) {
            auto const p = segment_sphere_intersection(s, physics::sphere{t->position, t->size});
            if (!p) {
                continue;
            }
            float const distance = math::length(p.get_value() - start);
            if (distance < nearest) {
                vector const d = p.get_value() - t->position;
                hit.emplace(p.get_value(), unit_or(d, math::length(d), vector(0.0f, 0.0f, 1.0f)), vector());
                hit->thing = id;
                nearest = distance;
            }
        } else if (t->collide == 3 && t->model3d != nullptr) {
            // The visitor starts from the best distance so far, so it reports a hit only for a
            // face that is nearer still.
            query_visitor.segment = s;
            query_visitor.nearest = nearest;
            query_visitor.hit = false;
            walk_model(query_visitor, *t);
            if (query_visitor.hit) {
                hit.emplace(query_visitor.hit_point, query_visitor.hit_normal, vector());
                hit->thing = id;
                nearest = query_visitor.nearest;
            }
        }
    }
    return hit;
}

// Each face is tested in the pose given by the current matrix of the walk. Only the first geoset
// is used, so the model must have one.
void physics_node_visitor::visit_mesh(content::assets::model const& model, int mesh, int) {
    auto const& m = model.geosets.front().meshes[static_cast<std::size_t>(mesh)];
    for (auto const& face : m.faces) {
        auto const touch =
            touch_of(sphere, bounded_closest_point_on_surface(sphere.centre, m, face, current, sphere.radius));
        if (!touch) {
            continue;
        }
        if (needs_response) {
            auto const& [point, d, dist] = touch.get_value();
            vector const normal = placed_normal(current, face.normal);
            // The normal falls back twice: from the direction to the centre to the placed face
            // normal, and from that to straight up. The velocity adds the push out of the face to
            // the path motion of the owner at that point, so a moving model carries what it
            // touches.
            contact c(point, unit_or(d, dist, unit_or(normal, math::length(normal), vector(0, 0, 1))),
                      normal * push_of(sphere.radius, dist) +
                          presenter.get_thing_path_moving_point_velocity(owner, point));
            c.thing = owner;
            contacts.push_back(c);
        }
        // Outside the response test on purpose: the pair is recorded for each face reached, and
        // the set keeps it once.
        touched_things.emplace(std::min(mover, owner), std::max(mover, owner));
    }
}

void segment_query_node_visitor::visit_mesh(content::assets::model const& model, int mesh, int) {
    auto const& m = model.geosets.front().meshes[static_cast<std::size_t>(mesh)];
    for (auto const& face : m.faces) {
        auto const p = segment_surface_intersection_point(segment, m, face, current);
        if (!p) {
            continue;
        }
        float const distance = math::length(p.get_value() - std::get<0>(segment));
        // The nearest distance lasts over all meshes of the walk, so the fields end up describing
        // the closest face of the whole model, with its normal turned into the model's pose.
        if (distance < nearest) {
            nearest = distance;
            hit = true;
            hit_point = p.get_value();
            hit_normal = placed_normal(current, face.normal);
        }
    }
}

} // namespace tolm::game::world::physics
