/*
 * Assembles a hidden layer from an input block and a centred frame, which fills its parent's area
 * once shown.
 */
#include "base/gui/widgets/dialog_box.hpp"

#include "base/gui/gui_view.hpp"

namespace tolm::gui::widgets {

dialog_box::dialog_box(gui_view& view, content::assets::texture const& texture)
    : input_block(view.add_child<input_block_panel>(*this, [] {})),
      frame(view.add_child<widgets::frame>(*this, texture)) {
    visible = false;
    depth_offset = 2000;
    fill = fill_both;
    // Depths add up, so the frame lies 2002 above the dialog's parent.
    frame.depth_offset = 2;
    frame.padding = {2, 2, 2, 2};
    frame.horizontal_alignment = align_centre;
    frame.vertical_alignment = align_centre;
}

} // namespace tolm::gui::widgets
