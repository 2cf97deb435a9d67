#pragma once

#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"

namespace tolm::gui::widgets {

// A part of a texture stretched over the widget's box.
class static_image : public widget {
public:
    // The source box is in texels of the texture, which must outlive the
    // widget.
    static_image(gui_view& view, content::assets::texture const& texture, math::box<2, int> const& source);

    // The source box itself, without margin or padding.
    math::box<2, int> get_minimum_size(gui_view const& view) const override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    content::assets::texture const& texture;
    math::box<2, int> source;
};

} // namespace tolm::gui::widgets
