#pragma once

#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"
#include "base/gui/widgets/frame.hpp"
#include "base/gui/widgets/input_block_panel.hpp"

namespace tolm::gui::widgets {

// A modal box: it covers its parent's area far above ordinary widgets, with
// its frame centred in it and an input block that swallows every press
// outside the frame's controls. It starts hidden.
class dialog_box : public widget {
public:
    // The skin texture must outlive the widget.
    dialog_box(gui_view& view, content::assets::texture const& texture);

    input_block_panel& input_block;
    widgets::frame& frame;
};

} // namespace tolm::gui::widgets
