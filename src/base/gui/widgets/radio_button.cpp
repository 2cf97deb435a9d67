/*
 * Selects on a completed left click, then walks the whole widget tree from the root to update the
 * group. No list of members is kept, so radio buttons added later join without registration.
 */
#include "base/gui/widgets/radio_button.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/mark_label.hpp"
#include "base/gui/widgets/skin.hpp"

#include <SFML/Window/Mouse.hpp>

namespace tolm::gui::widgets {

radio_button::radio_button(gui_view& view, content::assets::texture const& texture,
                           content::assets::font const& font, std::string text)
    : texture(texture), view(view) {
    add_mark_label(view, *this, font, std::move(text));
}

void radio_button::on_mouse_down(utility::time const&, math::vector<2, int> const&, int button) {
    if (button == sf::Mouse::Left) {
        pressed = true;
    }
}

void radio_button::on_mouse_up(utility::time const&, math::vector<2, int> const&, int button) {
    // A release counts only if the left press began here and the pointer has not left since,
    // because on_mouse_out() clears the flag.
    if (button == sf::Mouse::Left && pressed) {
        pressed = false;
        select_radio_button(view.get_root());
    }
}

void radio_button::on_mouse_out(utility::time const&) {
    pressed = false;
}

void radio_button::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    draw_mark(renderer, texture, position, selected ? skin::radio_button_selected : skin::radio_button_clear,
              depth);
}

void radio_button::select_radio_button(widget& w) {
    if (auto* other = dynamic_cast<radio_button*>(&w)) {
        // One assignment both selects this button and clears the others, so the walk has to
        // include this button itself.
        other->selected = other == this;
    }
    // Children are visited whatever the type of w, so radio buttons nested at any depth are
    // reached.
    view.for_each_child(w, [&](widget& child) { select_radio_button(child); });
}

} // namespace tolm::gui::widgets
