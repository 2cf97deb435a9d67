/*
 * Computes the view of the current camera and the sway of the first-person model, and offers both
 * to scripts as verbs. start binds the level's models and has to run before anything else, because
 * the other methods use those pointers unchecked. Each update places the eye relative to the focus
 * thing, pulls it in front of obstacles, finds the sector it ends in, and then moves the sway and
 * lets the shakes die down. The setters only change stored state, which takes effect at the next
 * update.
 */
#include "game/world/camera/camera_presenter.hpp"

#include "base/math/rotation.hpp"
#include "game/world/camera/camera_model.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <algorithm>
#include <cmath>

namespace tolm::game::world::camera {

namespace {

using vector = camera_presenter::vector;

// Distance kept between the view and whatever blocks it, measured back towards the focus: a hit
// 1.0 away puts the view at 0.98.
constexpr float pull_back = 0.02f;

bool is_camera(int camera) {
    return camera == 0 || camera == 1;
}

bool finite(vector const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The shake shortened by step along its own direction, or none once it is
// no longer than the step.
vector decayed(vector const& shake, float step) {
    // A shake of length 0.5 with a step of 0.1 keeps its direction and shrinks to 0.4. The negated
    // comparison also catches a length that is not a number, so a broken shake ends instead of
    // lasting forever.
    float const length = math::length(shake);
    if (!(length > step) || !std::isfinite(length)) {
        return vector();
    }
    return shake - shake * (step / length);
}

// "cyclecamera" has no result.
void cycle(camera_presenter& c) {
    c.cycle_camera();
}

} // namespace

camera_presenter::camera_presenter(level_presenter& presenter) : presenter(presenter) {}

void camera_presenter::start(level_model& started, camera_model& started_cameras) {
    model = &started;
    cameras = &started_cameras;
    cameras->state_flags = 0;
    cameras->current_camera = 0;
    // Only the drawing flags and the external offset are set here; the focus of both cameras stays
    // as the model has it until set_camera_focus is called.
    auto& first = cameras->cameras[0];
    first.draw_focus = false;
    first.draw_pov_model = true;
    auto& external = cameras->cameras[1];
    external.draw_focus = true;
    external.draw_pov_model = false;
    // The view looks along +y with +z up, so this places the camera 0.2 behind the focus and 0.05
    // above its eye.
    external.offset = vector(0.0f, -0.2f, 0.05f);
    cameras->pov_key_mix = presenter.get_keys().create_key_mix();
}

void camera_presenter::update(utility::time const& time) {
    float const dt = static_cast<float>(time.get_elapsed_seconds());
    auto& camera = cameras->cameras[static_cast<std::size_t>(cameras->current_camera)];
    auto& current = cameras->current;

    // A focus that names no thing (destroyed, or never set) keeps the last
    // view; nothing is hidden then.
    auto const* const t = model->find_thing(camera.focus);
    // A focus whose sector can't be found also keeps the last view, since the sector walk needs a
    // place to start.
    auto const* const sector = t == nullptr ? nullptr : model->find_sector(t->sector);
    if (sector != nullptr) {
        // Head pitch is kept apart from the thing's orientation, so looking up or down tilts the
        // view without turning the thing.
        auto const pitch = math::make_rotation(vector(1.0f, 0.0f, 0.0f), t->headpitch);
        auto const rotation = t->orient * math::make_euler(camera.angle_shake) * pitch;
        vector const eye = t->eyeoffset + camera.offset + camera.position_shake;
        vector const& from = t->position;
        vector const wanted = from + rotation.transform(eye);
        vector const look = rotation.transform(vector(0.0f, 1.0f, 0.0f));
        vector const up = rotation.transform(vector(0.0f, 0.0f, 1.0f));
        // An orientation of no length turns nothing into a number.
        if (finite(wanted) && finite(look) && finite(up)) {
            int const focus = camera.focus;
            auto& physics = presenter.get_physics();
            // Looks for an obstacle between the thing's position and the wanted eye. Surfaces
            // count if they would stop the focus thing itself; of the things, only those of cog
            // type count, so other actors or items don't push the camera forward.
            auto const hit = physics.segment_query(
                {from, wanted}, t->sector,
                [&physics, focus](int surface) { return physics.surface_needs_collision_response(focus, surface); },
                [this, focus](int thing) {
                    auto const* const o = model->find_thing(thing);
                    return thing != focus && o != nullptr && o->type == flags::thing_type::cog;
                });
            vector position = wanted;
            if (hit) {
                vector const& h = hit->position;
                vector const back = from - h;
                float const length = math::length(back);
                // A hit at the thing's own position has no way back: the view
                // stays on it.
                position = length > 0.0f ? h + back * (pull_back / length) : h;
            }
            // The eye may lie in another sector than the thing, so the path is followed through
            // the adjoins and its last sector becomes the view's. It uses the corrected position,
            // not the wanted one.
            physics::segment_adjoin_path({from, position}, *model, *sector, adjoin_path);
            current.position = position;
            current.sector = adjoin_path.back().first;
            current.look = look;
            current.up = up;
        }
    }
    // This goes by the focus thing alone, so it is updated even in a step that kept the old view.
    current.hidden_thing = camera.draw_focus || t == nullptr ? utility::entity_id(-1) : camera.focus;
    current.draw_pov_model = camera.draw_pov_model;

    // The waggle follows the local player; none without one or with a
    // maximum speed that gives no fraction.
    float r = 0.0f;
    if (auto const* const q = model->find_thing(presenter.get_local_player_thing()); q != nullptr) {
        // Horizontal speed as a share of the maximum: velocity (3, 4, 9) with maxvel 10 gives 0.5.
        // Vertical speed doesn't count, so falling causes no sway.
        float const fraction = std::sqrt(q->vel.x() * q->vel.x() + q->vel.y() * q->vel.y()) / q->maxvel;
        r = std::isfinite(fraction) ? fraction : 0.0f;
    }
    // The phase advances with speed and stands still when the player does. A result that is not
    // finite is dropped, since it would spoil all later steps.
    float const phase = cameras->waggle_time + dt * r * cameras->waggle_speed * 0.016666668f;
    if (std::isfinite(phase)) {
        cameras->waggle_time = phase;
    }
    float const w = cameras->waggle_time;
    // The x and z parts use twice the phase of y, so they swing twice for each full swing of y.
    // All three scale with r, so the target is zero at rest.
    vector const target(cameras->waggle.x() * -std::cos(2.0f * w) * 0.5625f * r,
                        cameras->waggle.y() * std::sin(w) * 1.7777778f * r,
                        cameras->waggle.z() * -std::cos(2.0f * w) * r);
    // Moves a tenth of the way to the target in each step, whatever the step's length. Once the
    // player stops, an offset of 1.0 goes to 0.9, then 0.81, so the model settles without a jump.
    vector const offset = current.pov_model_offset * 0.9f + target * 0.1f;
    current.pov_model_offset = finite(offset) ? offset : vector();

    // Runs after the view is computed, so a new shake shows at full strength first. Both cameras
    // decay, including the one not in use.
    for (auto& c : cameras->cameras) {
        // A negative rate does not make a shake grow.
        c.angle_shake = decayed(c.angle_shake, dt * std::max(c.angle_shake_rate, 0.0f));
        c.position_shake = decayed(c.position_shake, dt * std::max(c.position_shake_rate, 0.0f));
    }
}

int camera_presenter::cycle_camera() {
    cameras->current_camera = (cameras->current_camera + 1) % 2;
    return cameras->current_camera;
}

int camera_presenter::get_camera_state_flags() {
    return cameras->state_flags;
}

void camera_presenter::set_camera_state_flags(int flags) {
    cameras->state_flags = flags;
}

int camera_presenter::get_current_camera() {
    return cameras->current_camera;
}

void camera_presenter::set_current_camera(int camera) {
    // Keeps current_camera at 0 or 1, which update relies on when it uses the number as an index.
    if (is_camera(camera)) {
        cameras->current_camera = camera;
    }
}

utility::entity_id camera_presenter::get_primary_focus(int camera) {
    return is_camera(camera) ? cameras->cameras[static_cast<std::size_t>(camera)].focus
                             : utility::entity_id(-1);
}

void camera_presenter::set_camera_focus(int camera, int thing) {
    if (is_camera(camera)) {
        cameras->cameras[static_cast<std::size_t>(camera)].focus = thing;
    }
}

void camera_presenter::set_pov_shake(vector const& position, vector const& angle, float position_rate,
                                     float angle_rate) {
    // Replaces a running shake instead of adding to it, and affects camera 0 even while the
    // external one is current.
    auto& first = cameras->cameras[0];
    first.position_shake = position;
    first.angle_shake = angle;
    first.position_shake_rate = position_rate;
    first.angle_shake_rate = angle_rate;
}

void camera_presenter::jk_set_pov_model(int, int model_id) {
    content::assets::model const* pov = nullptr;
    if (model_id >= 0) {
        pov = presenter.find_asset<content::assets::model>(model_id);
        if (pov == nullptr) {
            // Leaves before the keys are stopped, so an unknown model disturbs neither the old
            // model nor its animation.
            return;
        }
    }
    cameras->pov_model = pov;
    // Keys started for the previous model must not go on playing on the new one; clearing the
    // model stops them too.
    presenter.get_keys().stop_all_mix_keys(cameras->pov_key_mix);
}

void camera_presenter::jk_set_waggle(int, vector const& waggle, float speed) {
    cameras->waggle = waggle;
    cameras->waggle_speed = speed;
}

int camera_presenter::jk_play_pov_key(int, int key, int priority, int flags) {
    // The key plays in the mix that start created, not on a thing. The player argument is ignored,
    // as in the other jk methods, since there is one view model.
    return presenter.get_keys().play_mix_key(cameras->pov_key_mix, key, priority,
                                             keys::key_presenter::key_flags(static_cast<keys::key_presenter::key_flags::bits_type>(flags)));
}

void camera_presenter::jk_stop_pov_key(int, int key, float delay) {
    presenter.get_keys().stop_key(-1, key, delay);
}

void camera_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    // The lambda leads from a level presenter to its camera presenter, so registering needs no
    // camera presenter of its own.
    verb_registrar<camera_presenter>(verbs, state,
                                     [](level_presenter& p) -> camera_presenter& { return p.get_camera(); })
        .add<&cycle>("cyclecamera")
        .add<&camera_presenter::get_camera_state_flags>("getcamerastateflags")
        .add<&camera_presenter::get_current_camera>("getcurrentcamera")
        .add<&camera_presenter::get_primary_focus>("getprimaryfocus")
        .add<&camera_presenter::set_camera_focus>("setcamerafocus")
        .add<&camera_presenter::set_camera_state_flags>("setcamerastateflags")
        .add<&camera_presenter::set_current_camera>("setcurrentcamera")
        .add<&camera_presenter::set_pov_shake>("setpovshake")
        .add<&camera_presenter::jk_set_pov_model>("jksetpovmodel")
        .add<&camera_presenter::jk_set_waggle>("jksetwaggle")
        .add<&camera_presenter::jk_play_pov_key>("jkplaypovkey")
        .add<&camera_presenter::jk_stop_pov_key>("jkstoppovkey");
}

} // namespace tolm::game::world::camera
