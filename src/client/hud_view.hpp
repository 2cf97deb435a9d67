#pragma once

#include "base/content/content_manager.hpp"
#include "base/view.hpp"

namespace tolm::client {

// Layer 2: the status display over the level. It draws nothing yet.
class hud_view : public view {
public:
    explicit hud_view(content::content_manager& content);
};

} // namespace tolm::client
