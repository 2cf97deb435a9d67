#pragma once

#include "cog/vm/value.hpp"
#include "game/world/level_world.hpp"
#include "level_text.hpp"

#include <string>
#include <vector>

namespace tolm::game::testing {

// A value as "kind:payload": "void", "int:-1", "float:0.5", "bool:true",
// "vector:0 0.6 0.8"; floats as %g.
std::string show_value(cog::vm::value const& v);

// Runs COG code through the real compiler and machine: the code is the
// user0 handler of the level's first cog, and every value it hands to the
// harness verb show() is recorded, shown.
//
//     verb_script s;
//     s.start(level, "show(getthingsector(0));");
//     EXPECT_EQ(s.run(), (std::vector<std::string>{"int:1"}));
class verb_script {
public:
    verb_script();

    // Adds "script.cog" (symbols, then the code as user0) as the level's
    // first cog and starts the world.
    // Further sections go after the level's own.
    void start(level_text level, std::string const& code, std::string const& symbols = "",
               std::string const& sections = "");
    // Sends user0 to the script once; what it showed.
    std::vector<std::string> run();

    level_world w;
    std::vector<std::string> shown;
};

} // namespace tolm::game::testing
