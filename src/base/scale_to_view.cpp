/*
 * Maps a window position to view coordinates, each axis on its own through scale_axis. Only the
 * view's width and height count; its minimum corner is not added.
 */
#include "base/scale_to_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolm {

namespace {

int scale_axis(int position, unsigned int window_extent, int view_extent) {
    if (window_extent == 0) {
        return 0;
    }
    // The ratio is formed in double, since an integer division would lose it: view 400, window 800
    // and position 5 give 2.5, truncated to 2.
    double const scaled =
        std::trunc(static_cast<double>(view_extent) / static_cast<double>(window_extent) * position);
    // Clamped so that the conversion stays defined for any input.
    return static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

math::vector<2, int> scale_to_view(math::vector<2, int> const& position,
                                   math::vector<2, unsigned int> const& window_size,
                                   math::box<2, int> const& view_size) {
    return {scale_axis(position.x(), window_size.x(), view_size.width()),
            scale_axis(position.y(), window_size.y(), view_size.height())};
}

} // namespace tolm
