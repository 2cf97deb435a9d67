// Path movement: things of move type path travel between their frames or
// turn about a pivot, and lend their points' velocity to what they push.
#include "base/math/interpolation.hpp"
#include "base/math/rotation.hpp"
#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"

#include <cmath>
#include <cstddef>

namespace tolm::game::world::physics {

namespace {

using quaternion = math::quaternion<float>;
using flags::sound_subclass_type;

bool finite(vector const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool finite(quaternion const& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

bool names_frame(components::thing const& t, int frame) {
    return frame >= 0 && static_cast<std::size_t>(frame) < t.frames.size();
}

quaternion conjugate(quaternion const& q) {
    return quaternion(q.w, -q.x, -q.y, -q.z);
}

} // namespace

void physics_presenter::update_thing_path_moving(int id, components::thing& thing, double dt) {
    if (thing.move != flags::move_type::path || thing.is_blocked || thing.path_paused) {
        return;
    }
    auto const f = static_cast<float>(dt);
    bool arrived = false;
    // A frame's numbers come from data: a position or turn that is not a
    // number moves nothing, and the move goes on to its end.
    vector position = thing.position;
    quaternion orient = thing.orient;

    if (thing.is_moving_to_frame) {
        // The goal was checked when the move began; the next frame lies
        // between it and the current frame, so this holds but is cheap.
        if (!names_frame(thing, thing.next_frame) || !names_frame(thing, thing.goal_frame)) {
            thing.is_moving_to_frame = false;
            thing.path_speed = 0.0f;
            arrived = true;
        } else {
            auto const frame = thing.frames[static_cast<std::size_t>(thing.next_frame)];
            quaternion const q = math::make_euler(frame.second);
            float const dist = math::length(frame.first - thing.position);
            float const a = static_cast<float>(dt * 0.1) * thing.path_speed / dist;
            bool reached = a >= 1.0f || dist <= 0.0f;
            vector step;
            if (!reached && f > 0.0f) {
                step = thing.position * (1.0f - a) + frame.first * a;
                // A speed of 0 or less, or none that is a number, or one too
                // small to bring the thing any nearer in floats, would never
                // arrive: the frame counts as reached.
                reached = !(a > 0.0f) || !finite(step) || !(math::length(frame.first - step) < dist);
            }
            if (reached) {
                position = frame.first;
                orient = q;
                thing.current_frame = thing.next_frame;
                if (thing.next_frame != thing.goal_frame) {
                    thing.next_frame += thing.next_frame < thing.goal_frame ? 1 : -1;
                } else {
                    thing.is_moving_to_frame = false;
                    thing.path_speed = 0.0f;
                    arrived = true;
                }
            } else if (f > 0.0f) {
                position = step;
                orient = math::slerp(thing.orient, q, a);
            }
        }
    } else if (thing.is_rotating_pivot && names_frame(thing, thing.goal_frame)) {
        auto const frame = thing.frames[static_cast<std::size_t>(thing.goal_frame)];
        vector const pivot = frame.first;
        vector const r = thing.pivot_reverse ? -frame.second : frame.second;
        float const duration = thing.path_speed;
        float turned = f;
        // An elapsed time so large that a step no longer adds to it would
        // never run out: the rotation ends there.
        bool const stalled = f > 0.0f && thing.path_progress + f == thing.path_progress;
        if (thing.path_progress < duration && !stalled) {
            thing.path_progress += f;
        } else {
            turned = f + duration - thing.path_progress;
            thing.is_rotating_pivot = false;
            arrived = true;
        }
        quaternion const q = math::make_euler(r * (turned / duration));
        position = pivot + q.transform(thing.position - pivot);
        orient = q * thing.orient;
    } else if (thing.is_rotating_pivot) {
        thing.is_rotating_pivot = false;
        arrived = true;
    }

    if (finite(orient)) {
        thing.orient = orient;
    }
    // The sector messages of the move run scripts, which may destroy the
    // thing: nothing below reads it.
    if (finite(position) && position != thing.position) {
        presenter.adjust_thing_pos(id, position);
    }
    if (arrived) {
        auto& sounds = presenter.get_sounds();
        sounds.stop_foley_loop(id);
        sounds.play_sound_class(id, sound_subclass_type::stopmove);
        cog::vm::value const zero(0);
        auto& scripts = presenter.get_scripts();
        scripts.send_message_to_linked(cog::message_id::arrived, id, flags::message_type::thing, -1,
                                       flags::message_type::none, zero, zero, zero, zero);
        scripts.resume_wait_for_stop(id);
    }
}

vector physics_presenter::get_thing_path_moving_point_velocity(int id, vector const& point) {
    auto const* const t = thing_at(id);
    if (t == nullptr || t->move != flags::move_type::path || t->is_blocked || t->path_paused) {
        return vector();
    }
    vector velocity;
    if (t->is_moving_to_frame && names_frame(*t, t->next_frame)) {
        auto const& [frame_position, frame_orientation] = t->frames[static_cast<std::size_t>(t->next_frame)];
        float const dist = math::length(frame_position - t->position);
        // A thing standing at its next frame carries nothing.
        if (!(dist > 0.0f)) {
            return vector();
        }
        float const a = 0.1f * t->path_speed / dist;
        vector const moved = t->position * (1.0f - a) + frame_position * a;
        quaternion const turned = math::slerp(t->orient, math::make_euler(frame_orientation), a);
        velocity = moved + turned.transform(conjugate(t->orient).transform(point - t->position)) - point;
    } else if (t->is_rotating_pivot && names_frame(*t, t->goal_frame)) {
        auto const& [pivot, rotation] = t->frames[static_cast<std::size_t>(t->goal_frame)];
        vector const r = t->pivot_reverse ? -rotation : rotation;
        quaternion const q = math::make_euler(r / t->path_speed);
        vector const p1 = t->position + q.transform(point - t->position);
        vector const p2 = pivot + q.transform(p1 - pivot);
        velocity = p2 - point;
    }
    return finite(velocity) ? velocity : vector();
}

} // namespace tolm::game::world::physics
