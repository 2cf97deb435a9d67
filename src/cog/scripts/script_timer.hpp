#pragma once

#include "cog/vm/value.hpp"

#include <cstdint>
#include <set>

namespace tolm::cog::scripts {

// An instance's timer and pulse, in seconds; a value of 0 or less is off.
// Also the pool slots of its pending event timers, ascending, and whether a
// request beyond the presenter's limits has been reported for it.
struct script_timer_state {
    double timer_remaining = 0.0;
    double pulse_interval = 0.0;
    double pulse_remaining = 0.0;
    std::set<int> event_timers;
    bool event_timer_limit_reported = false;
};

// One event timer set by "settimerex". The serial tells this timer from a
// later one that takes the same pool slot.
struct script_timer {
    double remaining;
    int instance;
    vm::value id;
    vm::value param0;
    vm::value param1;
    std::uint64_t serial;
};

} // namespace tolm::cog::scripts
