#pragma once

#include "base/utility/event_bus.hpp"

namespace tolm::utility {

// A presenter base of the same shape as place::presenter: started once with a
// bus, asked whether it may stop, then stopped.
class presenter {
public:
    virtual ~presenter() = default;

    virtual void start(event_bus& bus) = 0;
    virtual bool can_stop() const { return true; }
    virtual void stop() {}
};

} // namespace tolm::utility
