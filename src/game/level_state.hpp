#pragma once

#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"

#include <memory>

namespace tolm::game {

namespace world {
class level_presenter;
}

// The state of one run: every COG verb, the running level and the compiler
// that the level's scripts are compiled with. The verbs are registered once,
// before the first script is compiled; a level verb keeps a reference to
// this state and reaches the level that is running when it is called.
class level_state {
public:
    level_state();
    ~level_state();

    level_state(level_state const&) = delete;
    level_state& operator=(level_state const&) = delete;

    cog::verbs::verb_table verbs;
    // Empty until a level is built.
    std::unique_ptr<world::level_presenter> current;
    // Built over verbs; loaders compile with copies of it.
    cog::compiler compiler;
};

} // namespace tolm::game
