/*
 * Builds the label as child widgets once, while the mark is drawn by its owner on each draw with
 * whichever image fits its state.
 */
#include "base/gui/widgets/mark_label.hpp"

#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/skin.hpp"
#include "base/gui/widgets/static_text.hpp"

namespace tolm::gui::widgets {

void add_mark_label(gui_view& view, widget& owner, content::assets::font const& font, std::string text) {
    panel& room = view.add_child<panel>(owner);
    // The mark is 13 pixels wide, so 15 leaves a gap of 2 before the text.
    room.padding = {15, 0, 0, 0};
    static_text& label = view.add_child<static_text>(room, font, std::move(text));
    label.horizontal_alignment = align_start;
    label.vertical_alignment = align_centre;
}

void draw_mark(graphics::gui_renderer& renderer, content::assets::texture const& texture,
               math::box<2, int> const& position, math::box<2, int> const& source, int depth) {
    // Only the corner of the box is used; a larger widget does not stretch the mark.
    math::vector<2, int> const corner = position.min;
    renderer.draw_sprite(
        texture, math::box<2, int>(corner, corner + math::vector<2, int>(skin::mark_size, skin::mark_size)),
        source, depth);
}

} // namespace tolm::gui::widgets
