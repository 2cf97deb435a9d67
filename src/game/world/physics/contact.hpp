#pragma once

#include "base/math/vector.hpp"
#include "base/utility/maybe.hpp"

namespace tolm::game::world::physics {

// A contact or hit: the point, the unit normal toward the moving sphere's
// centre, the velocity with which it pushes, and what was touched.
struct contact {
    contact(math::vector<3, float> const& position, math::vector<3, float> const& normal,
            math::vector<3, float> const& velocity)
        : position(position), normal(normal), velocity(velocity) {}

    math::vector<3, float> position;
    math::vector<3, float> normal;
    math::vector<3, float> velocity;
    utility::maybe<int> thing;
    utility::maybe<int> surface;
};

} // namespace tolm::game::world::physics
