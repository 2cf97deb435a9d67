#pragma once

#include "base/math/box.hpp"
#include "base/math/vector.hpp"

namespace tolm::gui::widgets::skin {

// Where the library's widgets find their pictures in the one skin texture,
// in texels. Frame style s is the 8 x 8 template at (0, 8s).
inline constexpr int menu_item_style = 0;
inline constexpr int button_style = 1;
inline constexpr int pressed_style = 2;
inline constexpr int cell_style = 4;

constexpr math::vector<2, int> frame_origin(int style) {
    return {0, 8 * style};
}

// The 13 x 13 images of check boxes and radio buttons.
inline constexpr int mark_size = 13;
inline constexpr math::box<2, int> check_box_clear{{21, 0}, {34, 13}};
inline constexpr math::box<2, int> check_box_checked{{21, 13}, {34, 26}};
inline constexpr math::box<2, int> radio_button_clear{{21, 26}, {34, 39}};
inline constexpr math::box<2, int> radio_button_selected{{21, 39}, {34, 52}};

} // namespace tolm::gui::widgets::skin
