#pragma once

#include "base/math/vector.hpp"

#include <array>
#include <cstddef>

namespace tolm::math {

// An N x N matrix in column-major order: the element of row i and column j is
// at index N * j + i, so a 4 x 4 matrix goes to OpenGL unchanged. A default
// matrix is the identity.
template <std::size_t N, typename T>
class matrix {
public:
    std::array<T, N * N> elements{};

    constexpr matrix() {
        for (std::size_t i = 0; i < N; ++i) {
            (*this)(i, i) = T(1);
        }
    }

    constexpr T& operator[](std::size_t index) { return elements[index]; }
    constexpr T const& operator[](std::size_t index) const { return elements[index]; }

    constexpr T& operator()(std::size_t row, std::size_t column) { return elements[N * column + row]; }
    constexpr T const& operator()(std::size_t row, std::size_t column) const {
        return elements[N * column + row];
    }

    T const* data() const { return elements.data(); }

    // The point p transformed: the upper 3 x 3 part times p, plus the
    // translation in the last column.
    constexpr vector<3, T> transform(vector<3, T> const& p) const requires(N == 4) {
        auto const& m = elements;
        return vector<3, T>(m[0] * p.x() + m[4] * p.y() + m[8] * p.z() + m[12],
                            m[1] * p.x() + m[5] * p.y() + m[9] * p.z() + m[13],
                            m[2] * p.x() + m[6] * p.y() + m[10] * p.z() + m[14]);
    }

    constexpr bool operator==(matrix const&) const = default;
};

template <std::size_t N, typename T>
constexpr matrix<N, T> operator*(matrix<N, T> const& a, matrix<N, T> const& b) {
    matrix<N, T> product;
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j) {
            T sum = T(0);
            for (std::size_t k = 0; k < N; ++k) {
                sum += a(i, k) * b(k, j);
            }
            product(i, j) = sum;
        }
    }
    return product;
}

} // namespace tolm::math
