/*
 * Lays out a file-name prompt on a grid of six columns and three rows, and returns its result
 * through a stored handler. The button lambdas capture this and lead to the two click methods.
 * show() has to run before each use, since it resets the field and stores the handler.
 */
#include "base/gui/widgets/file_open_box.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/handler.hpp"

namespace tolm::gui::widgets {

file_open_box::file_open_box(gui_view& view, content::assets::texture const& texture,
                             content::assets::font const& font)
    : dialog_box(view, texture), grid(view.add_child<grid_panel>(frame, texture, 64, 6, 20, 3, 4)),
      ok_button(
          place_in_cells(view.add_child<button>(grid, texture, font, "OK", [this] { ok_clicked(); }), 4, 2)),
      cancel_button(place_in_cells(
          view.add_child<button>(grid, texture, font, "Cancel", [this] { cancel_clicked(); }), 5, 2)),
      filename_label(place_in_cells(view.add_child<static_text>(grid, font, "Filename"), 0, 1)),
      filename_box(place_in_cells(view.add_child<edit_box>(grid, texture, font, ""), 1, 1, 5)) {
    frame.padding = {4, 4, 4, 4};
    grid.fill = fill_both;
    ok_button.fill = fill_both;
    cancel_button.fill = fill_both;
    filename_label.vertical_alignment = align_centre;
    filename_box.fill = fill_both;

    static_text& title = place_in_cells(view.add_child<static_text>(grid, font, "Open File"), 0, 0, 6);
    title.horizontal_alignment = align_centre;
}

void file_open_box::show(std::function<void(boost::filesystem::path const&)> handler) {
    // The cursor and scroll positions index into the text, so they go back to 0 with it; old
    // values would lie past the end of the empty string.
    filename_box.text.clear();
    filename_box.cursor_position = 0;
    filename_box.scroll_position = 0;
    on_ok = std::move(handler);
    visible = true;
}

void file_open_box::ok_clicked() {
    // Hiding comes before the call: a handler that calls show() again would otherwise have its box
    // closed on return.
    visible = false;
    call_handler(on_ok, boost::filesystem::path(filename_box.text));
}

void file_open_box::cancel_clicked() {
    visible = false;
}

} // namespace tolm::gui::widgets
