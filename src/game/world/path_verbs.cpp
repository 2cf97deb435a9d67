// Path movement and line of sight.
#include "base/math/rotation.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/events/class_sound.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <cmath>
#include <cstddef>

namespace tolm::game::world {

namespace {

using flags::sound_subclass_type;

bool names_frame(components::thing const& t, int frame) {
    return frame >= 0 && static_cast<std::size_t>(frame) < t.frames.size();
}

} // namespace

int level_presenter::get_cur_frame(thing_ref t) {
    return t.thing.current_frame;
}

// Placed at the frame at once, in the given sector, without messages; the
// current frame and the movement are left as they are. A frame the thing
// lacks, one that is not made of numbers, or a sector the level lacks
// changes nothing.
void level_presenter::jump_to_frame(thing_ref t, int frame, int sector) {
    if (!names_frame(t.thing, frame)) {
        return;
    }
    auto const& [position, orientation] = t.thing.frames[static_cast<std::size_t>(frame)];
    if (is_finite(position) && is_finite(orientation)) {
        set_thing_pos(t.id, position, math::make_euler(orientation), sector);
    }
}

// A goal the thing lacks is refused. The next frame that the start picks
// (frame 1 when the goal is the current frame) is the goal itself when the
// thing lacks it, so a thing of one frame arrives where it is.
void level_presenter::move_to_frame(thing_ref t, int frame, float speed) {
    auto& thing = t.thing;
    if (!names_frame(thing, frame)) {
        return;
    }
    thing.goal_frame = frame;
    int next = 1;
    if (thing.current_frame < frame) {
        next = thing.current_frame + 1;
    } else if (thing.current_frame > frame) {
        next = thing.current_frame - 1;
    }
    thing.next_frame = names_frame(thing, next) ? next : frame;
    thing.path_speed = speed;
    thing.is_moving_to_frame = true;
    thing.is_rotating_pivot = false;
    model->ecs.bus.fire_event(events::class_sound(t.id, sound_subclass_type::startmove));
    sounds->play_foley_loop_class(t.id, sound_subclass_type::moving);
}

void level_presenter::path_move_pause(thing_ref t) {
    t.thing.path_paused = true;
}

void level_presenter::path_move_resume(thing_ref t) {
    t.thing.path_paused = false;
}

// A frame the thing lacks is refused. A duration that is no positive finite
// number of seconds (0, or none that is a number, or an infinite one that
// would never run out) takes one second.
void level_presenter::rotate_pivot(thing_ref t, int frame, float time) {
    auto& thing = t.thing;
    if (!names_frame(thing, frame)) {
        return;
    }
    float const duration = std::abs(time);
    thing.goal_frame = frame;
    thing.path_progress = 0.0f;
    thing.pivot_reverse = time < 0.0f;
    thing.is_moving_to_frame = false;
    thing.is_rotating_pivot = true;
    thing.current_frame = 0;
    thing.path_speed = duration > 0.0f && std::isfinite(duration) ? duration : 1.0f;
    model->ecs.bus.fire_event(events::class_sound(t.id, sound_subclass_type::startmove));
    sounds->play_foley_loop_class(t.id, sound_subclass_type::moving);
}

// The thing's physical motion only; path travel goes on.
void level_presenter::stop_thing(thing_ref t) {
    t.thing.vel = vector();
    t.thing.thrust = vector();
    t.thing.angvel = vector();
    t.thing.rotthrust = vector();
}

// From a's position toward b's, through the sectors from a's: b is seen
// when it is the nearest hit, solid surfaces (geometry mode 3, not
// translucent) and things of type cog other than a blocking the view.
bool level_presenter::has_los(thing_ref from, thing_ref to) {
    auto const& a = from.thing;
    auto const& b = to.thing;
    vector const start = a.position;
    physics::segment const s(start, start + (b.position - start));
    int const seen = to.id;
    int const looker = from.id;
    auto const solid = [this](int surface) {
        auto const& f = model->surfaces[static_cast<std::size_t>(surface)];
        return f.geometry_mode == 3 && (f.face_flags & 0x2) == 0;
    };
    auto const blocking = [this, seen, looker](int thing) {
        return thing == seen || (thing != looker && model->find_thing(thing) != nullptr &&
                                 model->find_thing(thing)->type == flags::thing_type::cog);
    };
    auto const hit = physics->segment_query(s, a.sector, solid, blocking);
    return hit && hit->thing && hit->thing.get_value() == seen;
}

} // namespace tolm::game::world
