/*
 * Keeps a strip of item buttons in the first panel of a split, with one popup menu for each item.
 * Adding an item widens the grid by a column, and clicking it moves its popup under that column
 * and then shows it.
 */
#include "base/gui/widgets/menu_bar.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/button.hpp"
#include "base/gui/widgets/skin.hpp"

namespace tolm::gui::widgets {

menu_bar::menu_bar(gui_view& view, content::assets::texture const& texture, content::assets::font const& font)
    : horizontal_split_panel(view), texture(texture), font(font),
      frame(view.add_child<widgets::frame>(first_panel, texture)),
      grid(view.add_child<grid_panel>(frame, texture, 64, 0, 20, 1, 0)) {
    fill = fill_both;
    split_mode = 0;
    split_value = 22;
    frame.depth_offset = 2;
    frame.padding = {2, 2, 2, 2};
    frame.fill = fill_both;
}

popup_menu& menu_bar::add_item(gui_view& view, std::string text) {
    // The old count is the new item's column, so the first item gets 0 and the grid grows by one.
    int const column = grid.column_count++;
    // The popup is a child of the bar itself, not of the 22-pixel first panel, so its area is not
    // limited to that strip.
    popup_menu& popup = view.add_child<popup_menu>(*this, texture, font);
    // Opens the popup just below the item, wherever the grid lies by then.
    auto open = [this, &view, &popup, column] {
        int const x = grid.position.min.x() + (grid.cell_width + grid.spacing) * column;
        // Placing the popup also lays the view out again, so the frame is in its new place before
        // it becomes visible.
        popup.set_desired_position(view, {x, grid.position.max.y()});
        popup.visible = true;
    };
    button& item =
        place_in_cells(view.add_child<button>(grid, texture, font, std::move(text), open), column, 0);
    item.fill = fill_width;
    item.idle_style = skin::menu_item_style;
    item.pressed_style = skin::pressed_style;
    item.frame.style = item.idle_style;
    return popup;
}

} // namespace tolm::gui::widgets
