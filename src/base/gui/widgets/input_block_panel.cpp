/*
 * Passes a press with any button at any point on to on_click, through a copy, so the handler may
 * replace on_click while it runs.
 */
#include "base/gui/widgets/input_block_panel.hpp"

#include "base/gui/widgets/handler.hpp"

namespace tolm::gui::widgets {

input_block_panel::input_block_panel(gui_view&, std::function<void()> on_click)
    : on_click(std::move(on_click)) {
    fill = fill_both;
}

void input_block_panel::on_mouse_down(utility::time const&, math::vector<2, int> const&, int) {
    call_handler(on_click);
}

} // namespace tolm::gui::widgets
