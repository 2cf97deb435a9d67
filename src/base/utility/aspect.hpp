#pragma once

#include "base/utility/time.hpp"

namespace tolm::utility {

// A per-step system of a component system, which owns it and calls it once
// per step in the order the aspects were added.
class aspect {
public:
    virtual ~aspect() = default;
    virtual void update(time) {}
    virtual void draw(time) {}
};

} // namespace tolm::utility
