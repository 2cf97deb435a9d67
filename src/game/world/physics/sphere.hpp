#pragma once

#include "base/math/vector.hpp"

#include <tuple>

namespace tolm::game::world::physics {

// A segment from its start to its end.
using segment = std::tuple<math::vector<3, float>, math::vector<3, float>>;

struct sphere {
    math::vector<3, float> centre;
    float radius;
};

// A sphere moved along a segment.
struct swept_sphere {
    physics::segment segment;
    float radius;
};

} // namespace tolm::game::world::physics
