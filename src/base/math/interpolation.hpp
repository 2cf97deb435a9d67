#pragma once

#include "base/math/quaternion.hpp"
#include "base/math/vector.hpp"

#include <cmath>
#include <cstddef>

namespace tolm::math {

// (1 - t) a + t b, componentwise.
template <std::size_t N, typename T>
constexpr vector<N, T> lerp(vector<N, T> const& a, vector<N, T> const& b, T t) {
    return (T(1) - t) * a + t * b;
}

namespace detail {

// The angle brought into [0, 360).
template <typename T>
T wrap_degrees(T angle) {
    return std::fmod(std::fmod(angle, T(360)) + T(360), T(360));
}

} // namespace detail

// Interpolates angles in degrees along the shorter way round; the result lies
// in [0, 360).
template <typename T>
T clerp(T a, T b, T t) {
    T const from = detail::wrap_degrees(a);
    T const to = detail::wrap_degrees(b);
    if (std::abs(from - to) <= T(180)) {
        return from * (T(1) - t) + to * t;
    }
    if (to > from) {
        return detail::wrap_degrees((T(1) - t) * (from + T(360)) + to * t);
    }
    return detail::wrap_degrees(from * (T(1) - t) + t * (to + T(360)));
}

// The spherical interpolation from a (t = 0) to b (t = 1), not normalised.
template <typename T>
quaternion<T> slerp(quaternion<T> a, quaternion<T> const& b, T t) {
    T d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (std::abs(d) >= T(1)) {
        return a;
    }
    if (d < T(0)) {
        a = quaternion<T>(-a.w, -a.x, -a.y, -a.z);
        d = -d;
    }
    T const theta = std::acos(d);
    T const s = std::sqrt(T(1) - d * d);
    if (std::abs(s) < T(0.001)) {
        return quaternion<T>((a.w + b.w) / T(2), (a.x + b.x) / T(2), (a.y + b.y) / T(2), (a.z + b.z) / T(2));
    }
    T const sa = std::sin((T(1) - t) * theta);
    T const sb = std::sin(t * theta);
    return quaternion<T>(a.w * sa / s + b.w * sb / s, a.x * sa / s + b.x * sb / s,
                         a.y * sa / s + b.y * sb / s, a.z * sa / s + b.z * sb / s);
}

} // namespace tolm::math
