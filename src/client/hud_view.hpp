#pragma once

#include "base/content/content_manager.hpp"
#include "base/gui/gui_view.hpp"

namespace tolm::client {

// Layer 2: the status display over the level. Two status bitmaps in the
// bottom corners and a caption centred at the top; it holds no game state.
class hud_view : public gui::gui_view {
public:
    // Loads its shader, colormap, bitmaps and font through the frame's
    // content manager; a file that is missing or unreadable, or a status
    // bitmap without an image, is reported and thrown.
    explicit hud_view(content::content_manager& content);
};

} // namespace tolm::client
