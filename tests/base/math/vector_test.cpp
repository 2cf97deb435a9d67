/*
 * Small integer and float examples check the vector arithmetic, component access and products, and
 * the corner layout of box. Most values are exactly representable, so equality is used except for
 * lengths, which involve a square root. Extra parentheses around types such as vector<3, float>
 * keep their commas from being read as macro argument separators.
 */
#include "base/math/box.hpp"
#include "base/math/vector.hpp"

#include <gtest/gtest.h>

using tolm::math::box;
using tolm::math::vector;

namespace {

TEST(vector, adds_subtracts_and_scales_componentwise) {
    vector<3, float> const a(1, 2, 3);
    vector<3, float> const b(4, -5, 6);
    EXPECT_EQ(a + b, (vector<3, float>(5, -3, 9)));
    EXPECT_EQ(a - b, (vector<3, float>(-3, 7, -3)));
    EXPECT_EQ(a * 2.0f, (vector<3, float>(2, 4, 6)));
    EXPECT_EQ(0.5f * b, (vector<3, float>(2, -2.5f, 3)));
    EXPECT_EQ(b / 2.0f, (vector<3, float>(2, -2.5f, 3)));
    EXPECT_EQ(-a, (vector<3, float>(-1, -2, -3)));
    EXPECT_EQ((vector<2, int>(3, 4) + vector<2, int>(-1, 1)), (vector<2, int>(2, 5)));
}

TEST(vector, names_its_components_x_y_z_w_in_order) {
    vector<4, float> v(1, 2, 3, 4);
    EXPECT_EQ(v.x(), 1.0f);
    EXPECT_EQ(v.y(), 2.0f);
    EXPECT_EQ(v.z(), 3.0f);
    EXPECT_EQ(v.w(), 4.0f);
    // The accessor returns a reference into the same storage that indexing reads, so writing z
    // changes element 2.
    v.z() = 7;
    EXPECT_EQ(v[2], 7.0f);
    EXPECT_EQ((vector<3, float>()), (vector<3, float>(0, 0, 0)));
}

TEST(vector, has_a_dot_product_a_right_handed_cross_product_and_a_length) {
    vector<3, float> const x(1, 0, 0);
    vector<3, float> const y(0, 1, 0);
    EXPECT_EQ(cross(x, y), (vector<3, float>(0, 0, 1)));
    EXPECT_EQ(cross(y, x), (vector<3, float>(0, 0, -1)));
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. Swapping the operands would
    // flip all the signs.
    EXPECT_EQ(cross(vector<3, float>(1, 2, 3), vector<3, float>(4, 5, 6)), (vector<3, float>(-3, 6, -3)));
    EXPECT_EQ(dot(vector<3, float>(1, 2, 3), vector<3, float>(4, -5, 6)), 12.0f);
    EXPECT_FLOAT_EQ(length(vector<3, float>(2, 3, 6)), 7.0f);
    EXPECT_FLOAT_EQ(length(vector<2, float>(3, 4)), 5.0f);
}

TEST(vector, make_vector_builds_three_components) {
    EXPECT_EQ(tolm::math::make_vector(1.5f, -2.0f, 3.0f), (vector<3, float>(1.5f, -2.0f, 3.0f)));
}

TEST(box, holds_the_minimum_then_the_maximum_corner) {
    box<2, int> const view({10, 20}, {1290, 740});
    EXPECT_EQ(view.min, (vector<2, int>(10, 20)));
    EXPECT_EQ(view.max, (vector<2, int>(1290, 740)));
    // Sizes are maximum minus minimum, 1290 - 10 = 1280, with no extra one for an inclusive edge.
    EXPECT_EQ(view.width(), 1280);
    EXPECT_EQ(view.height(), 720);
    EXPECT_EQ((box<2, float>({0.25f, 0.5f}, {0.75f, 1.0f}).width()), 0.5f);
    EXPECT_EQ((box<2, double>()), (box<2, double>({0, 0}, {0, 0})));
    EXPECT_NE(view, (box<2, int>({10, 20}, {1290, 741})));
}

} // namespace
