#pragma once

#include "base/math/box.hpp"
#include "base/math/vector.hpp"

namespace tolm {

// Scales a position in a window of the given size to the view:
// (view width / window width) * x, likewise y, truncated toward zero. An axis
// along which the window has no extent gives 0.
math::vector<2, int> scale_to_view(math::vector<2, int> const& position,
                                   math::vector<2, unsigned int> const& window_size,
                                   math::box<2, int> const& view_size);

} // namespace tolm
