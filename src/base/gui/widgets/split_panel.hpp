#pragma once

#include "base/gui/widget.hpp"
#include "base/gui/widgets/panel.hpp"

namespace tolm::gui::widgets {

// Two panels that share the inner area along one axis at a split
// coordinate. split_mode says how split_value places it from the low edge
// (top or left) or the high edge of the area: 0 pixels from low, 1 a
// fraction from low, 2 pixels from high, 3 a fraction from high; another
// mode puts it at 0. The split is kept within the area. Each panel is shrunk
// by its own margins; other children are placed by the base rule.
class split_panel : public widget {
public:
    panel& first_panel;
    panel& second_panel;
    int split_mode = 1;
    double split_value = 0.5;

    math::box<2, int> get_child_position(gui_view const& view, widget const& child) const override;

protected:
    // Vertical splits at a y (first panel on top), horizontal ones at an x
    // (first panel on the left).
    split_panel(gui_view& view, bool along_y);

private:
    bool along_y;
};

// The first panel above the second.
class horizontal_split_panel : public split_panel {
public:
    explicit horizontal_split_panel(gui_view& view) : split_panel(view, true) {}
};

// The first panel left of the second.
class vertical_split_panel : public split_panel {
public:
    explicit vertical_split_panel(gui_view& view) : split_panel(view, false) {}
};

} // namespace tolm::gui::widgets
