#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/world/physics/queries.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
class level_presenter;
} // namespace tolm::game::world

namespace tolm::game::world::camera {

struct camera_model;

// Decides once per step where the level is seen from: two cameras, each
// following a focus thing, the first-person view model and its sway.
class camera_presenter {
public:
    using vector = math::vector<3, float>;

    explicit camera_presenter(level_presenter& presenter);

    camera_presenter(camera_presenter const&) = delete;
    camera_presenter& operator=(camera_presenter const&) = delete;

    void start(level_model& model, camera_model& cameras);
    void update(utility::time const& time);

    int cycle_camera();
    int get_camera_state_flags();
    void set_camera_state_flags(int flags);
    int get_current_camera();
    // Nothing for a camera number other than 0 and 1.
    void set_current_camera(int camera);
    // -1 for a camera number other than 0 and 1.
    utility::entity_id get_primary_focus(int camera);
    // Nothing for a camera number other than 0 and 1.
    void set_camera_focus(int camera, int thing);
    void set_pov_shake(vector const& position, vector const& angle, float position_rate, float angle_rate);
    // A negative model clears the view model; one that names no model
    // changes nothing.
    void jk_set_pov_model(int player, int model);
    void jk_set_waggle(int player, vector const& waggle, float speed);
    int jk_play_pov_key(int player, int key, int priority, int flags);
    void jk_stop_pov_key(int player, int key, float delay);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    level_presenter& presenter;
    level_model* model = nullptr;
    camera_model* cameras = nullptr;
    // Scratch of the view's sector walk.
    physics::adjoin_path adjoin_path;
};

} // namespace tolm::game::world::camera
