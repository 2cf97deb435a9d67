/*
 * Serves two kinds of dialog from one set of widgets by switching which buttons are visible. Each
 * show method sets the text, hides all buttons, reveals its own and only then shows the box; a
 * click hides the box and may call a stored handler.
 */
#include "base/gui/widgets/message_box.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/handler.hpp"

namespace tolm::gui::widgets {

// The cancel button and the lone OK button share cell (5, 3), so they must not be visible at the
// same time.
message_box::message_box(gui_view& view, content::assets::texture const& texture,
                         content::assets::font const& font)
    : dialog_box(view, texture), grid(view.add_child<grid_panel>(frame, texture, 64, 6, 20, 4, 4)),
      ok_button(
          place_in_cells(view.add_child<button>(grid, texture, font, "OK", [this] { ok_clicked(); }), 4, 3)),
      cancel_button(place_in_cells(
          view.add_child<button>(grid, texture, font, "Cancel", [this] { cancel_clicked(); }), 5, 3)),
      ok_message_button(place_in_cells(
          view.add_child<button>(grid, texture, font, "OK", [this] { ok_message_clicked(); }), 5, 3)),
      message(place_in_cells(view.add_child<wrapped_text>(grid, font, "MESSAGEBOX_TEXT"), 0, 0, 6, 3)) {
    frame.padding = {4, 4, 4, 4};
    grid.fill = fill_both;
    ok_button.fill = fill_both;
    cancel_button.fill = fill_both;
    ok_message_button.fill = fill_both;
    message.fill = fill_both;
}

void message_box::show_message(std::string text) {
    message.text = std::move(text);
    // Clears what the previous use left visible, as the box may last have been shown in the other
    // mode.
    hide_all_buttons();
    ok_message_button.visible = true;
    visible = true;
}

void message_box::show_confirm(std::string text, std::function<void()> ok, std::function<void()> cancel) {
    message.text = std::move(text);
    // Both handlers are replaced on every call, so an empty argument also drops the one from an
    // earlier confirmation.
    on_ok = std::move(ok);
    on_cancel = std::move(cancel);
    hide_all_buttons();
    ok_button.visible = true;
    cancel_button.visible = true;
    visible = true;
}

void message_box::ok_clicked() {
    // The box is hidden before the handler runs, so a follow-up message shown by the handler stays
    // open.
    visible = false;
    call_handler(on_ok);
}

void message_box::cancel_clicked() {
    visible = false;
    call_handler(on_cancel);
}

void message_box::ok_message_clicked() {
    visible = false;
}

void message_box::hide_all_buttons() {
    ok_button.visible = false;
    cancel_button.visible = false;
    ok_message_button.visible = false;
}

} // namespace tolm::gui::widgets
