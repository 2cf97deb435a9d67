/*
 * Grows a one-column grid of item buttons inside a frame and places that frame by its own rule
 * near a requested point. The input block behind the menu covers the popup's area and closes it on
 * a press. An item's click runs its handler first and hides the popup afterwards.
 */
#include "base/gui/widgets/popup_menu.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/button.hpp"
#include "base/gui/widgets/handler.hpp"
#include "base/gui/widgets/skin.hpp"

#include <algorithm>

namespace tolm::gui::widgets {

popup_menu::popup_menu(gui_view& view, content::assets::texture const& texture,
                       content::assets::font const& font)
    : texture(texture), font(font),
      input_block(view.add_child<input_block_panel>(*this, [this] { visible = false; })),
      frame(view.add_child<widgets::frame>(*this, texture)),
      grid(view.add_child<grid_panel>(frame, texture, 128, 1, 20, 0, 0)) {
    visible = false;
    depth_offset = 1000;
    fill = fill_both;
    frame.depth_offset = 2;
    frame.padding = {2, 2, 2, 2};
}

void popup_menu::add_item(gui_view& view, std::string text, std::function<void()> handler) {
    // The old count becomes the item's row; the larger count raises the grid's minimum height,
    // which the frame's size is taken from at the next layout.
    int const row = grid.row_count++;
    auto click = [this, handler = std::move(handler)] {
        call_handler(handler);
        visible = false;
    };
    button& item =
        place_in_cells(view.add_child<button>(grid, texture, font, std::move(text), click), 0, row);
    item.fill = fill_width;
    item.idle_style = skin::menu_item_style;
    item.pressed_style = skin::pressed_style;
    item.frame.style = item.idle_style;
    item.label.horizontal_alignment = align_start;
}

void popup_menu::set_desired_position(gui_view& view, math::vector<2, int> const& point) {
    desired_position = point;
    // The point takes effect only through get_child_position(), so a new layout is needed to move
    // the frame.
    view.layout();
}

math::box<2, int> popup_menu::get_child_position(gui_view const& view, widget const& child) const {
    // The input block and other children follow the base rule; only the frame is placed by the
    // desired point.
    if (&child != &frame) {
        return widget::get_child_position(view, child);
    }
    math::box<2, int> const size = frame.get_minimum_size(view);
    int const w = size.width();
    int const h = size.height();
    // The outer max decides when the frame is wider than the area, keeping its left edge visible.
    // In an area from 0 to 800, a frame 100 wide wanted at 750 goes to min(750, 700) = 700.
    int const x = std::max(position.min.x(), std::min(desired_position.x(), position.max.x() - w));
    int const y = std::max(position.min.y(), std::min(desired_position.y(), position.max.y() - h));
    return {{x, y}, {x + w, y + h}};
}

} // namespace tolm::gui::widgets
