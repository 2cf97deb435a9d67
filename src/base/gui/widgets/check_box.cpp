/*
 * Toggles checked on a left press and release, and draws the mark that matches it. The press only
 * arms the box; the change happens on release.
 */
#include "base/gui/widgets/check_box.hpp"

#include "base/gui/widgets/mark_label.hpp"
#include "base/gui/widgets/skin.hpp"

#include <SFML/Window/Mouse.hpp>

namespace tolm::gui::widgets {

check_box::check_box(gui_view& view, content::assets::texture const& texture,
                     content::assets::font const& font, std::string text)
    : texture(texture) {
    add_mark_label(view, *this, font, std::move(text));
}

void check_box::on_mouse_down(utility::time const&, math::vector<2, int> const&, int button) {
    if (button == sf::Mouse::Left) {
        pressed = true;
    }
}

void check_box::on_mouse_up(utility::time const&, math::vector<2, int> const&, int button) {
    // A release whose press began elsewhere finds pressed false and changes nothing.
    if (button == sf::Mouse::Left && pressed) {
        checked = !checked;
        pressed = false;
    }
}

void check_box::on_mouse_out(utility::time const&) {
    // Disarms the box, so coming back and releasing does not toggle it.
    pressed = false;
}

void check_box::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    draw_mark(renderer, texture, position, checked ? skin::check_box_checked : skin::check_box_clear, depth);
}

} // namespace tolm::gui::widgets
