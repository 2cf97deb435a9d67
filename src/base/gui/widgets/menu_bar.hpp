#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widgets/frame.hpp"
#include "base/gui/widgets/grid_panel.hpp"
#include "base/gui/widgets/popup_menu.hpp"
#include "base/gui/widgets/split_panel.hpp"

#include <string>

namespace tolm::gui::widgets {

// A row of items, 64 pixels apart, in a frame across the top 22 pixels of
// its area; each item opens its popup menu just below it.
class menu_bar : public horizontal_split_panel {
public:
    // The skin texture and the font must outlive the widget.
    menu_bar(gui_view& view, content::assets::texture const& texture, content::assets::font const& font);

    // Adds an item right of the others and returns its popup for the caller
    // to fill.
    popup_menu& add_item(gui_view& view, std::string text);

    content::assets::texture const& texture;
    content::assets::font const& font;
    widgets::frame& frame;
    grid_panel& grid;
};

} // namespace tolm::gui::widgets
