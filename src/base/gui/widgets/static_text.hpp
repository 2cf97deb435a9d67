#pragma once

#include "base/content/assets/font.hpp"
#include "base/gui/widget.hpp"

#include <string>

namespace tolm::gui::widgets {

// Lines of text from the widget's top-left corner, not clipped to its box;
// lines are separated by newline characters.
class static_text : public widget {
public:
    // The font must outlive the widget.
    static_text(gui_view& view, content::assets::font const& font, std::string text);

    // The widest line and the line height times the number of lines, plus
    // the margins.
    math::box<2, int> get_minimum_size(gui_view const& view) const override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    content::assets::font const& font;
    std::string text;
};

} // namespace tolm::gui::widgets
