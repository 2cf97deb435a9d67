/*
 * Edits a string through a cursor index and a scroll index, the latter being the first character
 * drawn. Clicks, typing and the moving keys go through set_cursor_position, which clamps the
 * index, restarts the blink and scrolls to keep the cursor in the frame. Drawing and click lookup
 * both start at scroll_position and use the same kerning and widths.
 */
#include "base/gui/widgets/edit_box.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/text_layout.hpp"
#include "base/gui/widgets/skin.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tolm::gui::widgets {

namespace {

// The caret is the bar glyph, centred on the pen.
constexpr char caret = '|';

} // namespace

edit_box::edit_box(gui_view& view, content::assets::texture const& texture, content::assets::font const& font,
                   std::string text)
    : texture(texture), font(font), frame(view.add_child<widgets::frame>(*this, texture)),
      text(std::move(text)) {
    frame.fill = fill_both;
    frame.padding = {2, 2, 2, 2};
    frame.style = skin::pressed_style;
}

// The text adds no width, so typing does not change the layout; the box has to get its width from
// fill or its parent. The height is that of one line.
math::box<2, int> edit_box::get_minimum_size(gui_view const&) const {
    return {{0, 0},
            {margin.left + margin.right + padding.left + padding.right,
             font.line_height() + margin.top + margin.bottom + padding.top + padding.bottom}};
}

void edit_box::set_cursor_position(std::size_t position, utility::time const& time) {
    // Clamping here lets callers pass an index past the end, as the Right key does.
    cursor_position = std::min(position, text.size());
    cursor_time = time.get_current();
    // A cursor before the visible part becomes its first character. The early return also keeps
    // the subtraction below from wrapping around.
    if (cursor_position < scroll_position) {
        scroll_position = cursor_position;
        return;
    }

    // Drop characters from the front until the text before the cursor fits
    // inside the frame; the walk ends at the end of the text.
    std::string_view const visible(text.data() + scroll_position, cursor_position - scroll_position);
    int const inner_width =
        frame.position.max.x() - frame.padding.right - (frame.position.min.x() + frame.padding.left);
    // With 100 pixels inside and 112 before the cursor, the overflow is 12; without kerning,
    // dropping two characters of width 8 brings it to 4 and then -4, which ends the walk.
    int overflow = measure_text_width(font, visible) - inner_width;
    std::optional<char> previous;
    while (overflow > 0 && scroll_position < text.size()) {
        char const dropped = text[scroll_position++];
        overflow -= advance(font, previous, dropped);
        previous = dropped;
    }
}

void edit_box::set_scroll_position(std::size_t position) {
    // Neither the cursor nor its blink is touched, so the cursor may end up outside the visible
    // part.
    scroll_position = std::min(position, text.size());
}

void edit_box::on_mouse_down(utility::time const& time, math::vector<2, int> const& point, int button) {
    if (button != sf::Mouse::Left) {
        return;
    }
    int const x = point.x() - padding.left;
    // Kept when no character reaches the click, so a click right of the text puts the cursor at
    // its end.
    std::size_t index = text.size();
    int right = 0;
    std::optional<char> previous;
    for (std::size_t i = std::min(scroll_position, text.size()); i < text.size(); ++i) {
        char const c = text[i];
        right += advance(font, previous, c);
        previous = c;
        if (right >= x) {
            // Past the middle of the character the cursor goes after it.
            int const width = glyph_width(font, c);
            // Doubling avoids a rounded half. With right = 20 and width = 8 the middle is 16: x =
            // 17 compares 32 < 34 and goes after, while x = 16 stays before.
            index = 2 * right - width < 2 * x ? i + 1 : i;
            break;
        }
    }
    set_cursor_position(index, time);
}

void edit_box::on_gain_keyboard_focus(utility::time const&) {
    has_focus = true;
}

void edit_box::on_lost_keyboard_focus(utility::time const&) {
    has_focus = false;
}

void edit_box::on_text_entered(utility::time const& time, char c) {
    // The string's insert throws for a position past the end.
    std::size_t const at = std::min(cursor_position, text.size());
    text.insert(at, 1, c);
    // Must follow the insertion: with "ab" and the cursor at 2, moving to 3 first would be clamped
    // back to 2.
    set_cursor_position(at + 1, time);
}

void edit_box::on_key_down(utility::time const& time, int key, bool, bool control, bool alt) {
    if (control || alt) {
        return;
    }
    switch (key) {
    case sf::Keyboard::Backspace:
        if (cursor_position > 0) {
            // Moves first and then erases at the new index: in "abc" with the cursor at 2, it goes
            // to 1 and "b" is removed.
            set_cursor_position(cursor_position - 1, time);
            text.erase(cursor_position, 1);
        }
        break;
    case sf::Keyboard::End:
        set_cursor_position(text.size(), time);
        break;
    case sf::Keyboard::Home:
        set_cursor_position(0, time);
        break;
    case sf::Keyboard::Delete:
        if (cursor_position < text.size()) {
            // The cursor index stays, now before the following character, and the blink is not
            // restarted.
            text.erase(cursor_position, 1);
        }
        break;
    case sf::Keyboard::Left:
        set_cursor_position(cursor_position > 0 ? cursor_position - 1 : 0, time);
        break;
    case sf::Keyboard::Right:
        set_cursor_position(cursor_position + 1, time);
        break;
    default:
        break;
    }
    // A deletion may leave the first visible character past the new end.
    scroll_position = std::min(scroll_position, text.size());
}

void edit_box::draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const {
    // Lit for the first half of every second after the last cursor change.
    double const since = static_cast<double>(std::int64_t(time.get_current().milliseconds) -
                                             std::int64_t(cursor_time.milliseconds)) /
                         1000.0;
    // After 2.3 seconds the remainder 0.3 lights the caret; after 2.7 the remainder 0.7 hides it.
    bool const lit = has_focus && std::fmod(since, 1.0) <= 0.5;

    int const caret_shift = glyph_width(font, caret) / 2;
    auto draw_caret = [&](math::vector<2, int> const& pen) {
        // One deeper than the characters at depth + 2, so the caret does not tie with a glyph it
        // overlaps.
        draw_glyph(renderer, font, caret, {pen.x() - caret_shift, pen.y()}, depth + 3);
    };

    math::vector<2, int> pen(frame.position.min.x() + frame.padding.left,
                             frame.position.min.y() + frame.padding.top);
    int const limit = frame.position.max.x() - frame.padding.right;
    std::optional<char> previous;
    for (std::size_t i = std::min(scroll_position, text.size()); i < text.size(); ++i) {
        // The caret goes in front of the character at the cursor, before that character's kerning
        // moves the pen.
        if (i == cursor_position && lit) {
            draw_caret(pen);
        }
        char const c = text[i];
        int const x = pen.x() + kerning(font, previous, c);
        // The first character that does not fit ends the line.
        if (x + glyph_width(font, c) > limit) {
            // The pen has not reached the end of the text, so the caret below must be skipped too;
            // a break would draw it in the wrong place.
            return;
        }
        draw_glyph(renderer, font, c, {x, pen.y()}, depth + 2);
        pen.x() = x + glyph_width(font, c);
        previous = c;
    }
    // The loop only draws carets in front of characters, so a cursor behind the last one, or in an
    // empty text, is handled here.
    if (cursor_position == text.size() && lit) {
        draw_caret(pen);
    }
}

} // namespace tolm::gui::widgets
