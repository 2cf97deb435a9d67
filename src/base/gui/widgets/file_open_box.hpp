#pragma once

#include "base/content/assets/font.hpp"
#include "base/content/assets/texture.hpp"
#include "base/gui/widgets/button.hpp"
#include "base/gui/widgets/dialog_box.hpp"
#include "base/gui/widgets/edit_box.hpp"
#include "base/gui/widgets/grid_panel.hpp"
#include "base/gui/widgets/static_text.hpp"

#include <boost/filesystem/path.hpp>
#include <functional>

namespace tolm::gui::widgets {

// A dialog that asks for a file name: "OK" closes it and passes the typed
// name as a path to its handler, "Cancel" only closes it.
class file_open_box : public dialog_box {
public:
    // The skin texture and the font must outlive the widget.
    file_open_box(gui_view& view, content::assets::texture const& texture, content::assets::font const& font);

    // Shows the box with an empty name; "OK" will call this handler (an empty
    // one is not called).
    void show(std::function<void(boost::filesystem::path const&)> on_ok);

    // Each hides the box first, so the handler may show it again.
    void ok_clicked();
    void cancel_clicked();

    grid_panel& grid;
    button& ok_button;
    button& cancel_button;
    static_text& filename_label;
    edit_box& filename_box;
    std::function<void(boost::filesystem::path const&)> on_ok;
};

} // namespace tolm::gui::widgets
