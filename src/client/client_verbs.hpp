#pragma once

#include "base/utility/randomizer.hpp"
#include "cog/verbs/verb_table.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::client {

// Adds the client's seventeen verbs: bit operations, random numbers and
// vector arithmetic. "rand" and "randvec" draw from the randomizer, which
// must outlive the table.
void register_client_verbs(cog::verbs::verb_table& verbs, utility::randomizer& random);

// Fills the run's whole verb table, once, before any script is compiled: the
// client's verbs (ids 0 to 16), the script engine's system verbs (17 to 31),
// then the level's (32 to 194).
void register_verbs(game::level_state& state, utility::randomizer& random);

} // namespace tolm::client
