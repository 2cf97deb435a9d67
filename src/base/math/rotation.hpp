#pragma once

#include "base/math/matrix.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/vector.hpp"

#include <cmath>

namespace tolm::math {

// Angles are in degrees; this is the single-precision factor to radians.
inline constexpr float degrees_to_radians = 0.0174532924f;

// The rotation by angle degrees about the axis, which is used as given. The
// half angle is formed in extended precision for the double sine and cosine.
template <typename T>
quaternion<T> make_rotation(vector<3, T> const& axis, T angle) {
    long double const half =
        static_cast<long double>(angle) * static_cast<long double>(degrees_to_radians) * 0.5L;
    double const c = std::cos(static_cast<double>(half));
    double const s = std::sin(static_cast<double>(half));
    return quaternion<T>(static_cast<T>(c), static_cast<T>(axis.x() * s), static_cast<T>(axis.y() * s),
                         static_cast<T>(axis.z() * s));
}

// The orientation of (pitch, yaw, roll) in degrees: rolled about y, then
// pitched about x, then turned by the yaw about the vertical z axis.
template <typename T>
quaternion<T> make_euler(vector<3, T> const& v) {
    return make_rotation(vector<3, T>(0, 0, 1), v.y()) * make_rotation(vector<3, T>(1, 0, 0), v.x()) *
           make_rotation(vector<3, T>(0, 1, 0), v.z());
}

// The rotation matrix of q, exact also for a quaternion not of unit length.
template <typename T>
constexpr matrix<4, T> convert_to_rotation_matrix(quaternion<T> const& q) {
    T const s = T(2) / (q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    matrix<4, T> m;
    m(0, 0) = T(1) - s * (q.y * q.y + q.z * q.z);
    m(0, 1) = s * (q.x * q.y - q.w * q.z);
    m(0, 2) = s * (q.x * q.z + q.w * q.y);
    m(1, 0) = s * (q.x * q.y + q.w * q.z);
    m(1, 1) = T(1) - s * (q.x * q.x + q.z * q.z);
    m(1, 2) = s * (q.y * q.z - q.w * q.x);
    m(2, 0) = s * (q.x * q.z - q.w * q.y);
    m(2, 1) = s * (q.y * q.z + q.w * q.x);
    m(2, 2) = T(1) - s * (q.x * q.x + q.y * q.y);
    return m;
}

// The rotation by angle degrees about the axis as given; a positive angle
// turns counterclockwise seen from the axis's tip.
template <typename T>
matrix<4, T> make_rotation_matrix(T angle, vector<3, T> const& axis) {
    T const radians = angle * static_cast<T>(degrees_to_radians);
    T const cs = std::cos(radians);
    T const sn = std::sin(radians);
    T const t = T(1) - cs;
    T const x = axis.x();
    T const y = axis.y();
    T const z = axis.z();
    matrix<4, T> m;
    m(0, 0) = cs + t * x * x;
    m(0, 1) = t * x * y - z * sn;
    m(0, 2) = t * x * z + y * sn;
    m(1, 0) = t * x * y + z * sn;
    m(1, 1) = cs + t * y * y;
    m(1, 2) = t * y * z - x * sn;
    m(2, 0) = t * x * z - y * sn;
    m(2, 1) = t * y * z + x * sn;
    m(2, 2) = cs + t * z * z;
    return m;
}

template <typename T>
constexpr matrix<4, T> make_translation_matrix(vector<3, T> const& v) {
    matrix<4, T> m;
    m[12] = v.x();
    m[13] = v.y();
    m[14] = v.z();
    return m;
}

} // namespace tolm::math
