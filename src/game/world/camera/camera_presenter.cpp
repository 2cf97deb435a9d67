#include "game/world/camera/camera_presenter.hpp"

#include "game/world/camera/camera_model.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world::camera {

namespace {

bool is_camera(int camera) {
    return camera == 0 || camera == 1;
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

// Not built yet (see verb_registration.cpp).
void camera_presenter::update(utility::time const&) {}
int camera_presenter::cycle_camera() {
    return -1;
}
int camera_presenter::get_camera_state_flags() {
    return -1;
}
void camera_presenter::set_camera_state_flags(int) {}
int camera_presenter::get_current_camera() {
    return -1;
}
void camera_presenter::set_current_camera(int) {}
void camera_presenter::set_pov_shake(vector const&, vector const&, float, float) {}
void camera_presenter::jk_set_pov_model(int, int) {}
void camera_presenter::jk_set_waggle(int, vector const&, float) {}
int camera_presenter::jk_play_pov_key(int, int, int, int) {
    return -1;
}
void camera_presenter::jk_stop_pov_key(int, int, float) {}

void camera_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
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
