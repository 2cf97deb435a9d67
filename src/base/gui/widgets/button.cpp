/*
 * Turns a left press and release into one call of on_click, with the pressed flag and the frame's
 * style changing together. The mouse leaving clears both, so a later release does nothing.
 */
#include "base/gui/widgets/button.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/handler.hpp"

#include <SFML/Window/Mouse.hpp>

namespace tolm::gui::widgets {

button::button(gui_view& view, content::assets::texture const& texture, content::assets::font const& font,
               std::string text, std::function<void()> on_click)
    : frame(view.add_child<widgets::frame>(*this, texture)),
      label(view.add_child<static_text>(frame, font, std::move(text))), on_click(std::move(on_click)) {
    frame.fill = fill_both;
    frame.padding = {2, 2, 2, 2};
    frame.style = idle_style;
    label.horizontal_alignment = align_centre;
    label.vertical_alignment = align_centre;
}

void button::on_mouse_down(utility::time const&, math::vector<2, int> const&, int button) {
    if (button != sf::Mouse::Left) {
        return;
    }
    pressed = true;
    frame.style = pressed_style;
}

void button::on_mouse_up(utility::time const&, math::vector<2, int> const&, int button) {
    if (button != sf::Mouse::Left || !pressed) {
        return;
    }
    pressed = false;
    frame.style = idle_style;
    // Called last, so the handler already finds the button released.
    call_handler(on_click);
}

void button::on_mouse_out(utility::time const&) {
    pressed = false;
    frame.style = idle_style;
}

} // namespace tolm::gui::widgets
