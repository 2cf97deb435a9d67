#include "base/gui/widgets/split_panel.hpp"

#include "base/gui/gui_view.hpp"

#include <cmath>

namespace tolm::gui::widgets {

namespace {

// The split between low and high, truncated as each mode says; it is kept
// within the area before the conversion, so no value leaves the int range.
int split_at(int mode, double value, int low, int high) {
    double split;
    switch (mode) {
    case 0:
        split = low + std::trunc(value);
        break;
    case 1:
        split = std::trunc(low * (1.0 - value) + value * high);
        break;
    case 2:
        split = high - std::trunc(value);
        break;
    case 3:
        split = std::trunc(high * (1.0 - value) + value * low);
        break;
    default:
        split = 0.0;
        break;
    }
    if (split > high) {
        split = high;
    }
    if (!(split >= low)) {
        split = low;
    }
    return static_cast<int>(split);
}

} // namespace

split_panel::split_panel(gui_view& view, bool along_y)
    : first_panel(view.add_child<panel>(*this)), second_panel(view.add_child<panel>(*this)),
      along_y(along_y) {}

math::box<2, int> split_panel::get_child_position(gui_view const& view, widget const& child) const {
    if (&child != &first_panel && &child != &second_panel) {
        return widget::get_child_position(view, child);
    }
    math::box<2, int> part = shrink(position, padding);
    int const axis = along_y ? 1 : 0;
    int const split = split_at(split_mode, split_value, part.min[axis], part.max[axis]);
    if (&child == &first_panel) {
        part.max[axis] = split;
    } else {
        part.min[axis] = split;
    }
    return shrink(part, child.margin);
}

} // namespace tolm::gui::widgets
