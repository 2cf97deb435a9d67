#pragma once

#include "base/math/vector.hpp"

#include <cstddef>

namespace tolm::math {

// An axis-aligned box: the minimum corner followed by the maximum corner.
template <std::size_t N, typename T>
class box {
public:
    vector<N, T> min;
    vector<N, T> max;

    constexpr box() = default;
    constexpr box(vector<N, T> const& min, vector<N, T> const& max) : min(min), max(max) {}

    constexpr T width() const { return max.x() - min.x(); }
    constexpr T height() const { return max.y() - min.y(); }

    constexpr bool operator==(box const&) const = default;
};

} // namespace tolm::math
