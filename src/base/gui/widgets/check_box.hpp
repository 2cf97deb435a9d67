#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"

#include <string>

namespace tolm::gui::widgets {

// A labelled mark that a left click (press and release on it) toggles.
class check_box : public widget {
public:
    // The skin texture and the font must outlive the widget.
    check_box(gui_view& view, content::assets::texture const& texture, content::assets::font const& font,
              std::string text);

    bool wants_mouse_input() const override { return true; }
    void on_mouse_down(utility::time const& time, math::vector<2, int> const& point, int button) override;
    void on_mouse_up(utility::time const& time, math::vector<2, int> const& point, int button) override;
    void on_mouse_out(utility::time const& time) override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    content::assets::texture const& texture;
    bool pressed = false;
    bool checked = false;
};

} // namespace tolm::gui::widgets
