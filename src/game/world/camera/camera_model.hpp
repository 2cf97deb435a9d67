#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "game/content/assets/model.hpp"

#include <vector>

namespace tolm::game::world::camera {

// One camera: the thing it follows and how it is placed and shaken.
struct camera_state {
    utility::entity_id focus = 0;
    bool draw_focus = false;
    bool draw_pov_model = false;
    math::vector<3, float> offset{};
    math::vector<3, float> position_shake{};
    float position_shake_rate = 0.0f;
    math::vector<3, float> angle_shake{};
    float angle_shake_rate = 0.0f;
};

// The view that the current camera computed in the last step.
struct current_camera_state {
    math::vector<3, float> position{};
    // Zero until a view is computed: the level view then sees from the focus.
    math::vector<3, float> look{};
    math::vector<3, float> up{};
    int sector = 0;
    utility::entity_id hidden_thing = -1;
    bool draw_pov_model = false;
    math::vector<3, float> pov_model_offset{};
};

// The level's two cameras (first person 0, external 1) and the first-person
// view model.
struct camera_model {
    int state_flags = 0;
    std::vector<camera_state> cameras = std::vector<camera_state>(2);
    int current_camera = 0;
    current_camera_state current;
    content::assets::model const* pov_model = nullptr;
    int pov_key_mix = -1;
    math::vector<3, float> waggle{};
    float waggle_speed = 0.0f;
    float waggle_time = 0.0f;
};

} // namespace tolm::game::world::camera
