/*
 * Looks up the style's template origin on every draw, so a changed style shows at the next one.
 */
#include "base/gui/widgets/frame.hpp"

namespace tolm::gui::widgets {

frame::frame(gui_view&, content::assets::texture const& texture) : texture(texture) {}

void frame::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    renderer.draw_frame(texture, position, skin::frame_origin(style), depth);
}

} // namespace tolm::gui::widgets
