/*
 * These tests pin down the three interpolation helpers on small inputs whose results can be worked
 * out by hand. lerp mixes vectors, clerp mixes angles in degrees on a circle, and slerp mixes
 * quaternions built with make_rotation. Exact comparisons are used where slerp must hand back its
 * first operand untouched, and tolerances where trigonometry is involved.
 */
#include "base/math/interpolation.hpp"
#include "base/math/rotation.hpp"

#include <gtest/gtest.h>

#include <cmath>

using quat = tolm::math::quaternion<float>;
using vec3 = tolm::math::vector<3, float>;

namespace {

TEST(lerp, mixes_componentwise) {
    EXPECT_EQ(tolm::math::lerp(vec3(0, 10, -4), vec3(4, 20, 4), 0.25f), vec3(1, 12.5f, -2));
    EXPECT_EQ(tolm::math::lerp(vec3(1, 2, 3), vec3(5, 6, 7), 0.0f), vec3(1, 2, 3));
}

TEST(clerp, goes_the_shorter_way_round) {
    struct case_t {
        float a, b, t, expected;
    };
    // Angles are wrapped before mixing: 0 to 181 runs as 360 to 181, so halfway is 270.5, while a
    // gap of exactly 180 is mixed directly. A factor above 1 extrapolates: from 10 towards 350 is
    // -20, doubled gives -30, reported as 330.
    for (auto const& c : {case_t{350, 10, 0.5f, 0}, case_t{0, 180, 0.5f, 90}, case_t{0, 181, 0.5f, 270.5f},
                          case_t{720, 30, 0.5f, 15}, case_t{10, 350, 2, 330}, case_t{-90, 90, 0.25f, 225},
                          case_t{10, 350, 0.25f, 5}, case_t{30, 60, 1, 60}}) {
        EXPECT_NEAR(tolm::math::clerp(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " " << c.b << " " << c.t;
    }
}

TEST(slerp, returns_the_first_for_the_same_rotation_or_its_negation) {
    auto const q = tolm::math::make_rotation(vec3(0, 0, 1), 40.0f);
    quat const negated(-q.w, -q.x, -q.y, -q.z);
    EXPECT_EQ(tolm::math::slerp(quat(), quat(), 0.7f), quat());
    // The first operand comes back with its own length of 2, so this path does not normalise.
    EXPECT_EQ(tolm::math::slerp(quat(2, 0, 0, 0), quat(1, 0, 0, 0), 0.5f), quat(2, 0, 0, 0));
    EXPECT_EQ(tolm::math::slerp(q, negated, 0.3f), q);
}

TEST(slerp, interpolates_along_the_arc) {
    auto const a = tolm::math::make_rotation(vec3(0, 0, 1), 0.0f);
    auto const b = tolm::math::make_rotation(vec3(0, 0, 1), 90.0f);
    auto const half = tolm::math::slerp(a, b, 0.5f);
    auto const expected = tolm::math::make_rotation(vec3(0, 0, 1), 45.0f);
    EXPECT_NEAR(half.w, expected.w, 1e-6f);
    EXPECT_NEAR(half.z, expected.z, 1e-6f);
    auto const end = tolm::math::slerp(a, b, 1.0f);
    EXPECT_NEAR(end.w, b.w, 1e-6f);
    EXPECT_NEAR(end.z, b.z, 1e-6f);
}

TEST(slerp, takes_the_short_arc_by_negating_the_first) {
    auto const a = tolm::math::make_rotation(vec3(0, 0, 1), 10.0f);
    auto const b = tolm::math::make_rotation(vec3(0, 0, 1), 60.0f);
    quat const far_b(-b.w, -b.x, -b.y, -b.z);
    // a is negated to meet -b: the result is the rotation by 35 degrees, negated.
    auto const r = tolm::math::slerp(a, far_b, 0.5f);
    auto const expected = tolm::math::make_rotation(vec3(0, 0, 1), 35.0f);
    EXPECT_NEAR(r.w, -expected.w, 1e-6f);
    EXPECT_NEAR(r.z, -expected.z, 1e-6f);
}

TEST(slerp, gives_the_mean_when_the_rotations_nearly_coincide) {
    quat const a(1, 0, 0, 0);
    // The dot product with a is 0.9999999, close enough to 1 that the factor 0.9 is ignored: x is
    // 0.0002, not 0.00036.
    quat const b(0.9999999f, 0.0004f, 0, 0);
    auto const r = tolm::math::slerp(a, b, 0.9f);
    EXPECT_FLOAT_EQ(r.w, (a.w + b.w) / 2);
    EXPECT_FLOAT_EQ(r.x, 0.0002f);
}

} // namespace
