/*
 * The tests fix the conventions that matrices and quaternions share: storage order, multiplication
 * order, handedness and Euler order. Rotations are built by the make functions, then applied to
 * simple vectors through transform, so that a wrong sign or a swapped order lands on a different
 * axis. Quaternion and matrix forms of the same rotation are also compared with each other. Angles
 * are in degrees throughout.
 */
#include "base/math/matrix.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/rotation.hpp"

#include <gtest/gtest.h>

#include <cmath>

using tolm::math::matrix;
using tolm::math::quaternion;
using vec3 = tolm::math::vector<3, float>;
using quat = quaternion<float>;

namespace {

void expect_near(vec3 const& actual, vec3 const& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// Compares component by component, so q and -q count as different although they describe the same
// rotation. Expected values must therefore have the right sign too.
void expect_near(quat const& actual, quat const& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.w, expected.w, tolerance);
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(matrix, is_column_major_with_the_translation_at_12_13_14) {
    matrix<4, float> m;
    EXPECT_EQ(m(2, 2), 1.0f);
    EXPECT_EQ(m(2, 3), 0.0f);
    m(1, 3) = 5; // row 1, column 3
    // The flat index is row + 4 * column, here 1 + 4 * 3 = 13.
    EXPECT_EQ(m[13], 5.0f);
    EXPECT_EQ(m.data()[13], 5.0f);

    auto const t = tolm::math::make_translation_matrix(vec3(1, 2, 3));
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[13], 2.0f);
    EXPECT_EQ(t[14], 3.0f);
    EXPECT_EQ(t.transform(vec3(10, 20, 30)), vec3(11, 22, 33));
}

TEST(matrix, the_product_applies_the_right_operand_first) {
    auto const rotate = tolm::math::make_rotation_matrix(90.0f, vec3(0, 0, 1));
    auto const move = tolm::math::make_translation_matrix(vec3(5, 0, 0));
    // With move on the left the point is turned first: (1, 0, 0) becomes (0, 1, 0), then moves to
    // (5, 1, 0). In the other order it moves to (6, 0, 0) and then turns to (0, 6, 0).
    expect_near((move * rotate).transform(vec3(1, 0, 0)), vec3(5, 1, 0));
    expect_near((rotate * move).transform(vec3(1, 0, 0)), vec3(0, 6, 0));
    // A default matrix is the identity. The parentheses around it keep the comma in the template
    // arguments from splitting the macro's arguments.
    EXPECT_EQ(move * (matrix<4, float>()), move);
}

TEST(quaternion, defaults_to_the_identity_and_multiplies_as_hamilton_products) {
    EXPECT_EQ(quat(), quat(1, 0, 0, 0));
    quat const i(0, 1, 0, 0);
    quat const j(0, 0, 1, 0);
    quat const k(0, 0, 0, 1);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, quat(0, 0, 0, -1));
    EXPECT_EQ(j * k, i);
    EXPECT_EQ(k * i, j);
    EXPECT_EQ(i * i, quat(-1, 0, 0, 0));
    // The four distinct factors catch a sign error in any term; for w it is 1*5 - 2*6 - 3*7 - 4*8
    // = -60.
    EXPECT_EQ(quat(1, 2, 3, 4) * quat(5, 6, 7, 8), quat(-60, 12, 30, 24));
}

TEST(quaternion, transforms_without_scaling_also_when_not_of_unit_length) {
    quat const doubled(2, 0, 0, 0);
    EXPECT_EQ(doubled.transform(vec3(1, -2, 3)), vec3(1, -2, 3));
    EXPECT_EQ(tolm::math::convert_to_rotation_matrix(doubled), (matrix<4, float>()));

    // Three times the quarter turn about z still makes a quarter turn.
    auto const q = tolm::math::make_rotation(vec3(0, 0, 1), 90.0f);
    quat const scaled(3 * q.w, 3 * q.x, 3 * q.y, 3 * q.z);
    expect_near(scaled.transform(vec3(2, 0, 1)), vec3(0, 2, 1));
    expect_near(tolm::math::convert_to_rotation_matrix(scaled).transform(vec3(2, 0, 1)), vec3(0, 2, 1));
}

TEST(make_rotation, uses_the_axis_as_given) {
    auto const q = tolm::math::make_rotation(vec3(0, 0, 2), 180.0f);
    // Half of 180 degrees gives a sine of 1, which the axis length of 2 scales to z = 2. The
    // cosine of a rounded 90 degrees need not be exactly zero, hence the tolerance.
    EXPECT_NEAR(q.w, 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(q.z, 2.0f);
    // The quaternion stores half the angle: 60 degrees becomes 30 degrees, or about 0.5236
    // radians.
    expect_near(tolm::math::make_rotation(vec3(1, 0, 0), 60.0f),
                quat(std::cos(0.5236f), std::sin(0.5236f), 0, 0), 1e-5f);
}

TEST(make_euler, rolls_about_y_then_pitches_about_x_then_yaws_about_z) {
    struct case_t {
        // The components are pitch about x, yaw about z and roll about y, in that order, so the
        // second entry does not turn about y.
        vec3 angles;
        vec3 in;
        vec3 out;
    };
    for (auto const& c : {case_t{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}}, case_t{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                          case_t{{0, 0, 90}, {1, 0, 0}, {0, 0, -1}},
                          // the roll takes x to -z, the pitch -z to y, the yaw y to -x
                          case_t{{90, 90, 90}, {1, 0, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.angles.x() << " " << c.angles.y() << " " << c.angles.z());
        expect_near(tolm::math::make_euler(c.angles).transform(c.in), c.out);
    }
    // Three different angles make the result depend on both the order of the turns and the slot
    // each angle sits in.
    expect_near(tolm::math::make_euler(vec3(10, 20, 30)), quat(0.94371f, 0.03813f, 0.26854f, 0.18931f),
                1e-5f);
}

TEST(rotation_matrices, agree_with_the_quaternion_rotations) {
    // The length of (1, 2, 2) is 3, so the division yields a unit axis that has no zero component
    // and so exercises the off-diagonal terms.
    vec3 const axis = vec3(1, 2, 2) / 3.0f;
    auto const q = tolm::math::make_rotation(axis, 50.0f);
    auto const from_quaternion = tolm::math::convert_to_rotation_matrix(q);
    auto const from_angle = tolm::math::make_rotation_matrix(50.0f, axis);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(from_quaternion[i], from_angle[i], 1e-6f) << i;
    }
    vec3 const v(0.3f, -1.0f, 4.0f);
    expect_near(from_angle.transform(v), q.transform(v), 1e-5f);
    // In column-major order 3, 7 and 11 are the bottom row and 12 to 14 the translation; a pure
    // rotation must leave them exactly zero.
    for (int i : {3, 7, 11, 12, 13, 14}) {
        EXPECT_EQ(from_angle[i], 0.0f) << i;
    }
    EXPECT_EQ(from_angle[15], 1.0f);
}

TEST(make_rotation_matrix, turns_counterclockwise_about_an_axis_pointing_at_the_viewer) {
    expect_near(tolm::math::make_rotation_matrix(90.0f, vec3(0, 0, 1)).transform(vec3(1, 0, 0)),
                vec3(0, 1, 0));
    expect_near(tolm::math::make_rotation_matrix(90.0f, vec3(1, 0, 0)).transform(vec3(0, 1, 0)),
                vec3(0, 0, 1));
}

} // namespace
