#pragma once

#include "base/utility/event_bus.hpp"

namespace tolm::place {

// The behaviour of a place while it is current.
class presenter {
public:
    virtual ~presenter() = default;

    // Called once when the presenter becomes current, with the bus made for it.
    virtual void start(utility::event_bus& bus) = 0;
    // Whether the frame may switch away from this presenter now.
    virtual bool can_stop() { return true; }
    virtual void stop() {}
};

} // namespace tolm::place
