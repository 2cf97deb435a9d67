/*
 * Breaks text into lines anew on each draw, so a changed text or box needs no other update. The
 * draw method measures characters until a line must end, hands that range to draw_range, moves
 * down by the font's line height and goes on after the break.
 */
#include "base/gui/widgets/wrapped_text.hpp"

#include "base/gui/text_layout.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tolm::gui::widgets {

wrapped_text::wrapped_text(gui_view&, content::assets::font const& font, std::string text)
    : font(font), text(std::move(text)) {}

math::box<2, int> wrapped_text::get_minimum_size(gui_view const&) const {
    return {};
}

void wrapped_text::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    int const x0 = position.min.x();
    int const limit = position.max.x();
    int y = position.min.y();
    std::size_t start = 0;
    while (start < text.size()) {
        // The line runs to its end, exclusive; the next one starts after the
        // newline or space at which it broke.
        std::size_t end = text.size();
        std::size_t next = text.size();
        std::optional<std::size_t> candidate;
        // Starts empty for each line, so the first character is measured without a predecessor
        // from the line above.
        std::optional<char> previous;
        int pen = x0;
        for (std::size_t i = start; i < text.size(); ++i) {
            char const c = text[i];
            if (c == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            // A space that opens the line is no break point, as breaking there would give an empty
            // line.
            if (c == ' ' && i != start) {
                candidate = i;
            }
            pen += advance(font, previous, c);
            previous = c;
            // With advances of 10 and a width of 40, "ab cd" passes the limit at 'd' and breaks at
            // index 2; the next line starts at 3. Without a candidate the scan goes on, so an
            // overlong word ends at the first space after it.
            if (pen > limit && candidate.has_value()) {
                end = *candidate;
                next = *candidate + 1;
                break;
            }
        }
        draw_range(start, end, x0, y, renderer, depth);
        y += font.line_height();
        start = next;
    }
}

void wrapped_text::draw_range(std::size_t begin, std::size_t end, int x, int y,
                              graphics::gui_renderer& renderer, int depth) const {
    // A range beyond the text is cut to it.
    std::size_t const first = std::min(begin, text.size());
    std::size_t const last = std::clamp(end, first, text.size());
    draw_text(renderer, font, std::string_view(text).substr(first, last - first), {x, y}, depth);
}

} // namespace tolm::gui::widgets
