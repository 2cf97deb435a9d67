#pragma once

#include "base/diagnostics/stored_report.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/randomizer.hpp"
#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "cog/vm/value.hpp"
#include "game/content/assets/level.hpp"
#include "game/level_state.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "level_text.hpp"
#include "support/memory_file_system.hpp"

#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

// The game world's test harness: a small level, written as text, run through
// the real loaders, the real verb table (client, system and level verbs),
// compiler and level presenter, in 16 ms steps, with a record of the
// messages that scripts received and of everything printed.
//
//     level_world w;
//     w.add_cog("door.cog", tracing_cog({"activated", "startup"}, "thing door"));
//     level_text level;
//     level.rooms = 2;
//     level.templates = {"walkplayer none type=player"};
//     level.things = {"walkplayer 1 1 1 0 0 0 0"};
//     level.cogs = {"door.cog 0"};
//     w.start(level.build());
//     w.step(3);
//     EXPECT_EQ(w.trace_lines(), (std::vector<std::string>{"startup to 0 from none -1 by none -1 link -1"}));
//
// - Files: add_file puts bytes under the exact path that the content manager
//   asks for ("cog/x.cog", "misc/items.dat", "3do/x.3do"); add_cog puts a
//   COG file under "cog/". The colormap "misc/cmp/dflt.cmp" and an empty
//   "misc/items.dat" are there from the start (set_items replaces it).
// - start() loads the text as "jkl/test.jkl", builds the level presenter
//   into state.current and starts it on the world's root bus; a load that
//   fails throws, and every diagnostic stays in report.
// - step() runs update steps of 16 ms of a clock that starts at 1000 ms;
//   steps counts them (0 during start).
// - Scripts record what they receive through the harness's own verb
//   "trace"(), registered after the run's 195 verbs (so theirs keep their
//   ids): it keeps the running handler's message, instance, sender, source,
//   link id, parameters and the step. tracing_cog() writes a script whose
//   handlers of the given messages only call it.
// - lines() holds every line written to standard output while the world
//   lives (the print verbs, the activation trace) and every
//   tolm::events::print text (as the client prints them), in order.
// - exits counts tolm::events::exit events (jkendlevel).
namespace tolm::game::testing {

// One message that a script received.
struct trace_entry {
    int step;
    int instance;
    cog::message_id message;
    int sender_id;
    int sender;
    flags::message_type sender_type;
    int source;
    flags::message_type source_type;
    std::vector<cog::vm::value> parameters;
};

// "<message> to <instance> from <kind> <sender> by <kind> <source> link
// <id>", with kinds none, inventory, thing, sector, surface and cog.
std::string describe(trace_entry const& e);

// The name of a message number ("startup"), or its number.
std::string message_name(cog::message_id message);

// A COG file whose handlers of the messages each call trace() and return,
// with further symbol lines before them.
std::string tracing_cog(std::vector<std::string> const& messages, std::string const& symbols = "");

class level_world {
public:
    level_world();
    ~level_world();

    level_world(level_world const&) = delete;
    level_world& operator=(level_world const&) = delete;

    level_world& add_file(std::string const& path, std::string bytes);
    level_world& add_cog(std::string const& name, std::string const& text);
    level_world& set_items(std::string const& text);

    void start(std::string const& jkl);
    void step(int count = 1);

    world::level_presenter& presenter() { return *state.current; }
    world::level_model& model() { return state.current->get_model(); }
    world::components::thing& thing(int id) { return model().get_thing(id); }

    // Every line printed so far.
    std::vector<std::string> lines() const;
    // The trace, described, from the given entry on.
    std::vector<std::string> trace_lines(std::size_t from = 0) const;

    diagnostics::stored_report report;
    test::memory_file_system files;
    utility::event_bus root;
    utility::randomizer random;
    game::level_state state;
    std::shared_ptr<content::content_manager> content;
    content::assets::level const* level = nullptr;

    std::vector<trace_entry> trace;
    int steps = 0;
    int exits = 0;

private:
    std::ostringstream printed;
    std::streambuf* saved_output;
    std::uint32_t now = 1000;
};

} // namespace tolm::game::testing
