#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"

#include <string>

namespace tolm::gui::widgets {

// A labelled mark that a left click selects, deselecting every other radio
// button of the view: all radio buttons of a view form one group.
class radio_button : public widget {
public:
    // The skin texture and the font must outlive the widget.
    radio_button(gui_view& view, content::assets::texture const& texture, content::assets::font const& font,
                 std::string text);

    bool wants_mouse_input() const override { return true; }
    void on_mouse_down(utility::time const& time, math::vector<2, int> const& point, int button) override;
    void on_mouse_up(utility::time const& time, math::vector<2, int> const& point, int button) override;
    void on_mouse_out(utility::time const& time) override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    // Selects this radio button and clears every other one in the subtree.
    void select_radio_button(widget& w);

    content::assets::texture const& texture;
    bool pressed = false;
    gui_view& view;
    bool selected = false;
};

} // namespace tolm::gui::widgets
