#pragma once

#include <utility>

namespace tolm::gui::widgets {

// Calls a copy of the handler, so that it may replace or drop itself while
// it runs (a dialog's handler may show the dialog again with new ones). An
// empty handler is not called.
template <typename F, typename... ArgT>
void call_handler(F handler, ArgT&&... args) {
    if (handler) {
        handler(std::forward<ArgT>(args)...);
    }
}

} // namespace tolm::gui::widgets
