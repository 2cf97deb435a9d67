/*
 * A table of mouse positions, window sizes and view boxes checks how scale_to_view maps one to
 * another. Each axis is computed on its own as mouse * view size / window size.
 */
#include "base/scale_to_view.hpp"

#include <gtest/gtest.h>

namespace {

using position = tolm::math::vector<2, int>;
using size = tolm::math::vector<2, unsigned int>;
using box = tolm::math::box<2, int>;

TEST(scale_to_view, scales_each_axis_by_view_over_window_and_truncates_toward_zero) {
    struct case_t {
        position mouse;
        size window;
        box view;
        position expected;
    };
    // For example, 101 * 640 / 1280 is 50.5 and becomes 50, while -101 becomes -50 rather than
    // -51. In the row with the view from (20, 30) to (40, 50), 5 * 20 / 10 gives 10: the view's
    // minimum corner is not added.
    case_t const cases[] = {
        {{100, 50}, {1280, 720}, box({0, 0}, {1280, 720}), {100, 50}},
        {{101, 51}, {1280, 720}, box({0, 0}, {640, 360}), {50, 25}},
        {{-101, -51}, {1280, 720}, box({0, 0}, {640, 360}), {-50, -25}},
        {{3, 3}, {2, 2}, box({0, 0}, {3, 3}), {4, 4}},
        {{5, 7}, {10, 10}, box({20, 30}, {40, 50}), {10, 14}},
        // A window without width or height gives 0 along that axis.
        {{100, 50}, {0, 720}, box({0, 0}, {1280, 720}), {0, 50}},
        {{100, 50}, {1280, 0}, box({0, 0}, {1280, 720}), {100, 0}},
        {{100, 50}, {0, 0}, box({0, 0}, {1280, 720}), {0, 0}},
        // Results beyond the int range are clamped, not converted wildly.
        {{2147483647, -2147483647},
         {1, 1},
         box({0, 0}, {2147483647, 2147483647}),
         {2147483647, -2147483647 - 1}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(tolm::scale_to_view(c.mouse, c.window, c.view), c.expected)
            << c.mouse.x() << "," << c.mouse.y() << " in " << c.window.x() << "x" << c.window.y();
    }
}

} // namespace
