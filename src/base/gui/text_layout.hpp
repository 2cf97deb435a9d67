#pragma once

#include "base/content/assets/font.hpp"
#include "base/graphics/gui_renderer.hpp"
#include "base/math/vector.hpp"

#include <optional>
#include <string_view>

namespace tolm::gui {

// How the widgets set text: the pen moves right by the kerning with the
// previous character of the line (none at a line start) and then by the
// glyph's width; a newline starts a new line one line height lower.

inline int glyph_width(content::assets::font const& font, char c) {
    return font.get_glyph(c).pixel_box.width();
}

inline int kerning(content::assets::font const& font, std::optional<char> previous, char c) {
    return previous.has_value() ? font.get_kerning(*previous, c) : 0;
}

// Kerning plus glyph width.
inline int advance(content::assets::font const& font, std::optional<char> previous, char c) {
    return kerning(font, previous, c) + glyph_width(font, c);
}

// The width of the widest line of the text.
int measure_text_width(content::assets::font const& font, std::string_view text);

// Queues the glyph of c with the pen at (x, y): its pixel box moved by the
// pen, from the font's texture.
void draw_glyph(graphics::gui_renderer& renderer, content::assets::font const& font, char c,
                math::vector<2, int> const& pen, int depth);

// Queues the text's glyphs, the first line's pen starting at origin.
void draw_text(graphics::gui_renderer& renderer, content::assets::font const& font, std::string_view text,
               math::vector<2, int> const& origin, int depth);

} // namespace tolm::gui
