/*
 * Measures and draws text with the same pen steps, so that a measured width agrees with where
 * draw_text leaves the pen.
 */
#include "base/gui/text_layout.hpp"

#include <algorithm>

namespace tolm::gui {

int measure_text_width(content::assets::font const& font, std::string_view text) {
    int widest = 0;
    int width = 0;
    std::optional<char> previous;
    for (char const c : text) {
        if (c == '\n') {
            width = 0;
            previous.reset();
            continue;
        }
        // With glyph widths 5 and 6 and a kerning of -1 between them, the line measures 5 + 5 =
        // 10.
        width += advance(font, previous, c);
        previous = c;
        // Updated per character, so the last line counts without a closing newline.
        widest = std::max(widest, width);
    }
    return widest;
}

void draw_glyph(graphics::gui_renderer& renderer, content::assets::font const& font, char c,
                math::vector<2, int> const& pen, int depth) {
    content::assets::glyph const& glyph = font.get_glyph(c);
    renderer.draw_sprite(font.get_texture(),
                         math::box<2, int>(glyph.pixel_box.min + pen, glyph.pixel_box.max + pen),
                         glyph.texture_box, depth);
}

void draw_text(graphics::gui_renderer& renderer, content::assets::font const& font, std::string_view text,
               math::vector<2, int> const& origin, int depth) {
    math::vector<2, int> pen = origin;
    std::optional<char> previous;
    for (char const c : text) {
        if (c == '\n') {
            pen = {origin.x(), pen.y() + font.line_height()};
            previous.reset();
            continue;
        }
        // Kerning shifts this glyph and comes before the draw; the width only moves the next one
        // and comes after.
        pen.x() += kerning(font, previous, c);
        draw_glyph(renderer, font, c, pen, depth);
        pen.x() += glyph_width(font, c);
        previous = c;
    }
}

} // namespace tolm::gui
