#pragma once

#include "base/gui/widget.hpp"

namespace tolm::gui::widgets {

// A plain container that fills its area in both directions.
class panel : public widget {
public:
    explicit panel(gui_view&) { fill = fill_both; }
};

} // namespace tolm::gui::widgets
