/*
 * Draws a fixed part of a texture at the widget's position and reports that part as its minimum
 * size.
 */
#include "base/gui/widgets/static_image.hpp"

namespace tolm::gui::widgets {

static_image::static_image(gui_view&, content::assets::texture const& texture,
                           math::box<2, int> const& source)
    : texture(texture), source(source) {}

math::box<2, int> static_image::get_minimum_size(gui_view const&) const {
    // The corner is kept: a source from (16, 0) to (32, 16) comes back with that offset, not moved
    // to the origin.
    return source;
}

void static_image::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    renderer.draw_sprite(texture, position, source, depth);
}

} // namespace tolm::gui::widgets
