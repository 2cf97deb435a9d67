#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"
#include "base/gui/widgets/frame.hpp"
#include "base/gui/widgets/grid_panel.hpp"
#include "base/gui/widgets/input_block_panel.hpp"

#include <functional>
#include <string>

namespace tolm::gui::widgets {

// A column of items in a frame placed at a desired point and kept inside
// the popup's area, which covers its parent's. Clicking an item calls its
// handler and closes the popup; a press outside the frame closes it too.
// It starts hidden.
class popup_menu : public widget {
public:
    // The skin texture and the font must outlive the widget.
    popup_menu(gui_view& view, content::assets::texture const& texture, content::assets::font const& font);

    // Adds an item below the others; an empty handler is not called.
    void add_item(gui_view& view, std::string text, std::function<void()> handler);
    // Moves the frame's top-left corner towards the point and lays the view
    // out again.
    void set_desired_position(gui_view& view, math::vector<2, int> const& point);

    // The frame at its minimum size at the desired point, moved back inside
    // the popup's box as far as it fits; its margins are not used.
    math::box<2, int> get_child_position(gui_view const& view, widget const& child) const override;

    content::assets::texture const& texture;
    content::assets::font const& font;
    math::vector<2, int> desired_position;
    input_block_panel& input_block;
    widgets::frame& frame;
    grid_panel& grid;
};

} // namespace tolm::gui::widgets
