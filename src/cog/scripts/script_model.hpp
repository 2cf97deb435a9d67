#pragma once

#include "base/utility/pool.hpp"
#include "cog/scripts/instance.hpp"
#include "cog/scripts/script_continuation.hpp"
#include "cog/scripts/script_timer.hpp"

#include <deque>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::cog::scripts {

// The state of a level's running scripts. An instance's number is its
// position in the instance list; a slot may be empty.
struct script_model {
    std::vector<std::pair<std::unique_ptr<instance>, script_timer_state>> instances;
    // The one shared instance of a script, by the script's address.
    std::unordered_map<script const*, int> global_instances;
    // Suspended handlers with the seconds left until they resume.
    utility::pool<std::tuple<double, script_continuation>, 8> sleepers;
    // The activations being delivered; the last one is running.
    std::deque<script_continuation> call_stack;
    // Event timers, and the slots of those pending, ascending. The slot sets
    // here and in each instance's timer state change with the pool, through
    // the presenter only.
    utility::pool<script_timer, 128> timers;
    std::set<int> timer_slots;
};

} // namespace tolm::cog::scripts
