// Path movement and line of sight.
#include "base/math/rotation.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <cstddef>

namespace tolm::game::world {

int level_presenter::get_cur_frame(thing_ref t) {
    return t.thing.current_frame;
}

// Placed at the frame at once, in the given sector, without messages; the
// current frame and the movement are left as they are. A frame the thing
// lacks or a sector the level lacks changes nothing.
void level_presenter::jump_to_frame(thing_ref t, int frame, int sector) {
    auto const& frames = t.thing.frames;
    if (frame < 0 || static_cast<std::size_t>(frame) >= frames.size()) {
        return;
    }
    auto const& [position, orientation] = frames[static_cast<std::size_t>(frame)];
    if (is_finite(position) && is_finite(orientation)) {
        set_thing_pos(t.id, position, math::make_euler(orientation), sector);
    }
}

void level_presenter::path_move_pause(thing_ref t) {
    t.thing.path_paused = true;
}

void level_presenter::path_move_resume(thing_ref t) {
    t.thing.path_paused = false;
}

// The thing's physical motion only; path travel goes on.
void level_presenter::stop_thing(thing_ref t) {
    t.thing.vel = vector();
    t.thing.thrust = vector();
    t.thing.angvel = vector();
    t.thing.rotthrust = vector();
}

// Not built yet (see verb_registration.cpp).
void level_presenter::move_to_frame(thing_ref, int, float) {}
void level_presenter::rotate_pivot(thing_ref, int, float) {}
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
