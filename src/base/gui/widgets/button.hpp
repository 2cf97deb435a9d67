#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"
#include "base/gui/widgets/frame.hpp"
#include "base/gui/widgets/static_text.hpp"

#include <functional>
#include <string>

namespace tolm::gui::widgets {

// A framed, centred label that calls on_click when the left button is
// pressed and released on it without leaving it in between. The frame shows
// pressed_style while pressed and idle_style otherwise.
class button : public widget {
public:
    // The skin texture and the font must outlive the widget.
    button(gui_view& view, content::assets::texture const& texture, content::assets::font const& font,
           std::string text, std::function<void()> on_click);

    bool wants_mouse_input() const override { return true; }
    void on_mouse_down(utility::time const& time, math::vector<2, int> const& point, int button) override;
    // Calls on_click after a press; an empty one is not called.
    void on_mouse_up(utility::time const& time, math::vector<2, int> const& point, int button) override;
    // Leaving the button cancels the click.
    void on_mouse_out(utility::time const& time) override;

    widgets::frame& frame;
    static_text& label;
    std::function<void()> on_click;
    bool pressed = false;
    int idle_style = skin::button_style;
    int pressed_style = skin::pressed_style;
};

} // namespace tolm::gui::widgets
