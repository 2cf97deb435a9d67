#pragma once

#include "base/gui/widget.hpp"

#include <functional>

namespace tolm::gui::widgets {

// Fills its parent and takes every press in it that no deeper widget takes,
// for any button: dialogs and popups are modal through it.
class input_block_panel : public widget {
public:
    input_block_panel(gui_view& view, std::function<void()> on_click);

    bool wants_mouse_input() const override { return true; }
    // Calls on_click; an empty one is not called.
    void on_mouse_down(utility::time const& time, math::vector<2, int> const& point, int button) override;

    std::function<void()> on_click;
};

} // namespace tolm::gui::widgets
