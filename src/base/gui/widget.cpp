/*
 * Works out sizes from the bottom of the tree up and boxes from the top down. get_minimum_size
 * asks the children recursively, and get_default_child_position combines that size with the
 * child's fill, alignment and margin inside the parent's padded box.
 */
#include "base/gui/widget.hpp"

#include "base/gui/gui_view.hpp"

#include <algorithm>

namespace tolm::gui {

math::box<2, int> widget::shrink(math::box<2, int> const& box, edges const& e) {
    // Nothing is clamped: a 6 pixel wide box with edges of 4 on both sides ends with max.x 2 left
    // of min.x.
    return {{box.min.x() + e.left, box.min.y() + e.top}, {box.max.x() - e.right, box.max.y() - e.bottom}};
}

math::box<2, int> widget::get_child_position(gui_view const& view, widget const& child) const {
    return get_default_child_position(view, child, shrink(position, padding));
}

math::box<2, int> widget::get_minimum_size(gui_view const& view) const {
    int width = 0;
    int height = 0;
    view.for_each_child(*this, [&](widget const& child) {
        math::box<2, int> const size = child.get_minimum_size(view);
        // The children may overlap, so the largest counts and not the sum. A 40 wide child with
        // padding 2 and margin 3 on each side of this widget gives 40 + 4 + 6 = 50.
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    });
    return {{0, 0},
            {width + padding.left + padding.right + margin.left + margin.right,
             height + padding.top + padding.bottom + margin.top + margin.bottom}};
}

math::box<2, int> widget::get_default_child_position(gui_view const& view, widget const& child,
                                                     math::box<2, int> const& area) const {
    math::box<2, int> const size = child.get_minimum_size(view);
    int w = size.width();
    int h = size.height();
    if ((child.fill & fill_width) != 0) {
        // The maximum lets fill stretch a child but never squeeze it below its minimum.
        w = std::max(w, area.width());
    }
    if ((child.fill & fill_height) != 0) {
        h = std::max(h, area.height());
    }

    // Start, end or centre of the area; the centre's half truncates towards
    // zero, so an overflowing child sticks out on both sides.
    auto align = [](int alignment, int low, int high, int extent, int current) {
        switch (alignment) {
        case align_start:
            return low;
        case align_end:
            return high - extent;
        case align_centre:
            return low + (high - low - extent) / 2;
        default:
            return current;
        }
    };
    // For an area of 0..100 and a width of 40, start gives 0, end 60 and centre 30; a width of 130
    // centres at -15.
    int const x = align(child.horizontal_alignment, area.min.x(), area.max.x(), w, child.position.min.x());
    int const y = align(child.vertical_alignment, area.min.y(), area.max.y(), h, child.position.min.y());

    // The default minimum size includes the margin, so it is taken off here: 50 wide with margins
    // of 3 leaves a 44 wide box.
    return {{x + child.margin.left, y + child.margin.top},
            {x + w - child.margin.right, y + h - child.margin.bottom}};
}

} // namespace tolm::gui
