#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"

#include <string>

namespace tolm::gui::widgets {

// What check boxes and radio buttons share: a label to the right of a
// 13 x 13 mark at the widget's top-left corner.

// Adds to owner a panel that keeps 15 pixels on the left for the mark, with
// the text in it at the left, vertically centred.
void add_mark_label(gui_view& view, widget& owner, content::assets::font const& font, std::string text);

// Queues the mark image source of the skin at (x0, y0, x0 + 13, y0 + 13) of
// the box.
void draw_mark(graphics::gui_renderer& renderer, content::assets::texture const& texture,
               math::box<2, int> const& position, math::box<2, int> const& source, int depth);

} // namespace tolm::gui::widgets
