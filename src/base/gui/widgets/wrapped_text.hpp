#pragma once

#include "base/content/assets/font.hpp"
#include "base/gui/widget.hpp"

#include <cstddef>
#include <string>

namespace tolm::gui::widgets {

// Text broken into lines that fit the widget's width: a line ends at a
// newline, or at its last space once a character passes the right edge. A
// word wider than the box is not split; nothing is clipped.
class wrapped_text : public widget {
public:
    // The font must outlive the widget.
    wrapped_text(gui_view& view, content::assets::font const& font, std::string text);

    // Nothing: the text takes whatever box it is given.
    math::box<2, int> get_minimum_size(gui_view const& view) const override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    // Draws the characters [begin, end) of the text as one line with the pen
    // starting at (x, y).
    void draw_range(std::size_t begin, std::size_t end, int x, int y, graphics::gui_renderer& renderer,
                    int depth) const;

    content::assets::font const& font;
    std::string text;
};

} // namespace tolm::gui::widgets
