#pragma once

#include "base/math/vector.hpp"

#include <array>

namespace tolm::client::world {

// The four floats a level shader's "sector_tint" takes: the tint and its
// length.
inline std::array<float, 4> tint_with_length(math::vector<3, float> const& tint) {
    return {tint.x(), tint.y(), tint.z(), math::length(tint)};
}

} // namespace tolm::client::world
