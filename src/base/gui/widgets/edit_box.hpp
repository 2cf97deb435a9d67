#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"
#include "base/gui/widgets/frame.hpp"

#include <cstddef>
#include <string>

namespace tolm::gui::widgets {

// A one-line text field in a pressed-style frame. It takes the keyboard
// focus on a press; typed characters go in at the cursor, BackSpace, Delete,
// Home, End, Left and Right edit and move it, and the text scrolls so that
// the cursor stays in view. The caret blinks while it has the focus. The
// cursor and the first visible character stay within the text.
class edit_box : public widget {
public:
    // The skin texture and the font must outlive the widget. The cursor
    // starts at the beginning of the text.
    edit_box(gui_view& view, content::assets::texture const& texture, content::assets::font const& font,
             std::string text);

    // One line height high and no wider than the margins and padding.
    math::box<2, int> get_minimum_size(gui_view const& view) const override;
    bool wants_mouse_input() const override { return true; }
    bool wants_keyboard_focus() const override { return true; }
    // A left press puts the cursor at the nearer edge of the character under it.
    void on_mouse_down(utility::time const& time, math::vector<2, int> const& point, int button) override;
    void on_gain_keyboard_focus(utility::time const& time) override;
    void on_lost_keyboard_focus(utility::time const& time) override;
    void on_text_entered(utility::time const& time, char c) override;
    void on_key_down(utility::time const& time, int key, bool shift, bool control, bool alt) override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    // Moves the cursor (at most to the end of the text), restarts the caret's
    // blink and scrolls the text until the part before the cursor fits.
    void set_cursor_position(std::size_t position, utility::time const& time);
    void set_scroll_position(std::size_t position);

    content::assets::texture const& texture;
    content::assets::font const& font;
    widgets::frame& frame;
    std::size_t cursor_position = 0;
    std::size_t scroll_position = 0;
    std::string text;
    bool has_focus = false;
    utility::timestamp cursor_time;
};

} // namespace tolm::gui::widgets
