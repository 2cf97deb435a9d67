#pragma once

#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"
#include "base/gui/widgets/skin.hpp"

namespace tolm::gui::widgets {

// A nine-slice border and background of one skin style over its box.
class frame : public widget {
public:
    // The skin texture must outlive the widget.
    frame(gui_view& view, content::assets::texture const& texture);

    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    content::assets::texture const& texture;
    int style = skin::button_style;
};

} // namespace tolm::gui::widgets
