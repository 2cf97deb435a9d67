#pragma once

#include "base/utility/pool.hpp"
#include "cog/scripts/script_continuation.hpp"
#include "cog/scripts/script_model.hpp"

#include <tuple>

namespace tolm::game::world::scripts {

// The script engine's state of a level, plus the handlers that wait for a
// thing to arrive: (thing id, suspended activation).
struct script_model : cog::scripts::script_model {
    utility::pool<std::tuple<int, cog::scripts::script_continuation>, 8> waiters;
};

} // namespace tolm::game::world::scripts
