/*
 * Provides vectors of two to four components and their arithmetic. The compound operators change
 * the components in place; the free binary operators take a vector by value, apply a compound
 * operator to that copy and return it, so the caller's operands stay untouched.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace tolm::math {

// N components of type T, in the order x, y, z, w.
template <std::size_t N, typename T>
class vector {
public:
    static_assert(N >= 2 && N <= 4, "a vector has two to four components");

    // The braces zero the components, so a default vector is the zero vector.
    std::array<T, N> components{};

    constexpr vector() = default;

    // Takes exactly N arithmetic values and casts each to T, so integer literals can fill a float
    // vector and 2.7 becomes 2 in an int vector.
    template <typename... A>
    requires(sizeof...(A) == N && (std::is_arithmetic_v<A> && ...)) constexpr vector(A... values)
        : components{static_cast<T>(values)...} {}

    constexpr T& operator[](std::size_t i) { return components[i]; }
    constexpr T const& operator[](std::size_t i) const { return components[i]; }

    constexpr T& x() { return components[0]; }
    constexpr T x() const { return components[0]; }
    constexpr T& y() { return components[1]; }
    constexpr T y() const { return components[1]; }
    // Exists only for a large enough N: z() on a two-component vector fails to compile instead of
    // reading past the array.
    constexpr T& z() requires(N >= 3) { return components[2]; }
    constexpr T z() const requires(N >= 3) { return components[2]; }
    constexpr T& w() requires(N >= 4) { return components[3]; }
    constexpr T w() const requires(N >= 4) { return components[3]; }

    constexpr vector& operator+=(vector const& v) {
        for (std::size_t i = 0; i < N; ++i) {
            components[i] += v.components[i];
        }
        return *this;
    }

    constexpr vector& operator-=(vector const& v) {
        for (std::size_t i = 0; i < N; ++i) {
            components[i] -= v.components[i];
        }
        return *this;
    }

    constexpr vector& operator*=(T s) {
        for (auto& c : components) {
            c *= s;
        }
        return *this;
    }

    // With an integer T each quotient truncates toward zero, so (7, -7) / 2 gives (3, -3), and s
    // must not be zero.
    constexpr vector& operator/=(T s) {
        for (auto& c : components) {
            c /= s;
        }
        return *this;
    }

    constexpr bool operator==(vector const&) const = default;
};

template <std::size_t N, typename T>
constexpr vector<N, T> operator+(vector<N, T> a, vector<N, T> const& b) {
    return a += b;
}

template <std::size_t N, typename T>
constexpr vector<N, T> operator-(vector<N, T> a, vector<N, T> const& b) {
    return a -= b;
}

template <std::size_t N, typename T>
constexpr vector<N, T> operator-(vector<N, T> a) {
    for (auto& c : a.components) {
        c = -c;
    }
    return a;
}

// type_identity_t keeps the scalar out of deduction: T comes from the vector alone, so a float
// vector times the int 2 compiles.
template <std::size_t N, typename T>
constexpr vector<N, T> operator*(vector<N, T> a, std::type_identity_t<T> s) {
    return a *= s;
}

template <std::size_t N, typename T>
constexpr vector<N, T> operator*(std::type_identity_t<T> s, vector<N, T> a) {
    return a *= s;
}

template <std::size_t N, typename T>
constexpr vector<N, T> operator/(vector<N, T> a, std::type_identity_t<T> s) {
    return a /= s;
}

// Sums in T itself: (1, 2, 3) and (4, 5, 6) give 4 + 10 + 18 = 32.
template <std::size_t N, typename T>
constexpr T dot(vector<N, T> const& a, vector<N, T> const& b) {
    T sum = T(0);
    for (std::size_t i = 0; i < N; ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the sign.
template <typename T>
constexpr vector<3, T> cross(vector<3, T> const& a, vector<3, T> const& b) {
    return vector<3, T>(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(),
                        a.x() * b.y() - a.y() * b.x());
}

// The square root of the sum of the squared components.
template <std::size_t N, typename T>
T length(vector<N, T> const& v) {
    return std::sqrt(dot(v, v));
}

// Deduces T from the arguments, which must therefore all have the same type.
template <typename T>
constexpr vector<3, T> make_vector(T x, T y, T z) {
    return vector<3, T>(x, y, z);
}

} // namespace tolm::math
