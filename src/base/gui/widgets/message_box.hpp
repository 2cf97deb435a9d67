#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widgets/button.hpp"
#include "base/gui/widgets/dialog_box.hpp"
#include "base/gui/widgets/grid_panel.hpp"
#include "base/gui/widgets/wrapped_text.hpp"

#include <functional>
#include <string>

namespace tolm::gui::widgets {

// A dialog with a wrapped message over a row of buttons: either one "OK"
// that only closes it, or "OK" and "Cancel" that close it and then call
// their handlers.
class message_box : public dialog_box {
public:
    // The skin texture and the font must outlive the widget.
    message_box(gui_view& view, content::assets::texture const& texture, content::assets::font const& font);

    // Shows the text with the lone "OK" button.
    void show_message(std::string text);
    // Shows the text with "OK" and "Cancel", which call these handlers (an
    // empty one is not called).
    void show_confirm(std::string text, std::function<void()> on_ok, std::function<void()> on_cancel);

    // Each hides the box first, so a handler may show it again.
    void ok_clicked();
    void cancel_clicked();
    void ok_message_clicked();
    void hide_all_buttons();

    grid_panel& grid;
    button& ok_button;
    button& cancel_button;
    button& ok_message_button;
    wrapped_text& message;
    std::function<void()> on_ok;
    std::function<void()> on_cancel;
};

} // namespace tolm::gui::widgets
