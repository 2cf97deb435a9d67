#pragma once

#include "base/math/vector.hpp"

namespace tolm::math {

// A rotation as w, x, y, z, the scalar part first. A default quaternion is
// the identity (1, 0, 0, 0).
template <typename T>
class quaternion {
public:
    T w = T(1);
    T x = T(0);
    T y = T(0);
    T z = T(0);

    constexpr quaternion() = default;
    constexpr quaternion(T w, T x, T y, T z) : w(w), x(x), y(y), z(z) {}

    // The Hamilton product, this first.
    constexpr quaternion operator*(quaternion const& q) const {
        return quaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                          w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w);
    }

    // v rotated: q v q^-1, with the true inverse, so a quaternion that is not
    // of unit length rotates without scaling.
    constexpr vector<3, T> transform(vector<3, T> const& v) const {
        T const norm = w * w + x * x + y * y + z * z;
        quaternion const inverse(w / norm, -x / norm, -y / norm, -z / norm);
        quaternion const r = *this * quaternion(T(0), v.x(), v.y(), v.z()) * inverse;
        return vector<3, T>(r.x, r.y, r.z);
    }

    constexpr bool operator==(quaternion const&) const = default;
};

} // namespace tolm::math
