/*
 * Measures and draws text whose line breaks come only from its newlines; the box does not affect
 * the layout.
 */
#include "base/gui/widgets/static_text.hpp"

#include "base/gui/text_layout.hpp"

#include <algorithm>

namespace tolm::gui::widgets {

static_text::static_text(gui_view&, content::assets::font const& font, std::string text)
    : font(font), text(std::move(text)) {}

math::box<2, int> static_text::get_minimum_size(gui_view const&) const {
    // Lines are newlines plus one: "a\nb" gives 2, an empty text still takes one line's height,
    // and a trailing newline adds an empty line.
    auto const lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    return {{0, 0},
            {measure_text_width(font, text) + margin.left + margin.right,
             font.line_height() * lines + margin.top + margin.bottom}};
}

void static_text::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    draw_text(renderer, font, text, position.min, depth);
}

} // namespace tolm::gui::widgets
