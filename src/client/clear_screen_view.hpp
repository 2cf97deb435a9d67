#pragma once

#include "base/view.hpp"

namespace tolm::client {

// Layer 0: clears colour and depth before anything else is drawn.
class clear_screen_view : public view {
public:
    void draw(utility::time const& time, math::box<2, int> const& view_size,
              graphics::render_target& target) override;
};

} // namespace tolm::client
