/*
 * Builds a level whose first cog holds the test's code, then sends it user0 and returns what its
 * show() calls recorded as text. start() must come before run(), which addresses a cog of the
 * started world. Changes to the world last from one run to the next; the recorded text does not.
 */
#include "verb_script.hpp"

#include "cog/message_id.hpp"
#include "game/world/scripts/script_presenter.hpp"

#include <boost/format.hpp>
#include <gtest/gtest.h>

namespace tolm::game::testing {

using cog::vm::type;
using cog::vm::value;

std::string show_value(value const& v) {
    switch (v.get_type()) {
    case type::none:
        return "void";
    case type::integer:
        return "int:" + std::to_string(static_cast<int>(v));
    case type::floating:
        return (boost::format("float:%g") % static_cast<float>(v)).str();
    case type::boolean:
        return static_cast<bool>(v) ? "bool:true" : "bool:false";
    case type::vector: {
        auto const x = static_cast<math::vector<3, float>>(v);
        return (boost::format("vector:%g %g %g") % x.x() % x.y() % x.z()).str();
    }
    default:
        return "other";
    }
}

verb_script::verb_script() {
    // The verb holds a pointer to this object, which therefore must not be moved or copied.
    w.state.verbs.add_verb<void, 1>("show", [this](value v) { shown.push_back(show_value(v)); });
}

void verb_script::start(level_text level, std::string const& code, std::string const& symbols,
                        std::string const& sections) {
    w.add_cog("script.cog",
              "symbols\n" + symbols + "\nmessage user0\nend\ncode\nuser0:\n" + code + "\n    return;\nend\n");
    // Index 0 is where run() sends its message; the level's own cogs move up by one.
    level.cogs.insert(level.cogs.begin(), "script.cog");
    try {
        w.start(level.build() + sections);
    } catch (...) {
        // Turns the collected errors into test failures before the exception goes on.
        for (auto const& e : w.report.get_errors()) {
            ADD_FAILURE() << static_cast<std::string>(e);
        }
        throw;
    }
}

std::vector<std::string> verb_script::run() {
    shown.clear();
    value const zero(0);
    w.presenter().get_scripts().send_message(0, cog::message_id::user0, -1, -1, flags::message_type::none, -1,
                                             flags::message_type::none, zero, zero, zero, zero);
    return shown;
}

} // namespace tolm::game::testing
