/*
 * Runs a level from text held in memory and records what its scripts receive and print.
 * Construction redirects standard output, puts the basic files in place and registers the verbs
 * and event handlers; start() then loads the level and step() moves its clock. Files that the
 * level names must be added before start(), and step() needs a started level. Scripts report
 * through the trace verb, whose entries are later turned into text for comparison.
 */
#include "level_world.hpp"

#include "base/events/exit.hpp"
#include "base/events/print.hpp"
#include "client/client_verbs.hpp"
#include "cog/scripts/script_presenter.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/world/level_place.hpp"
#include "writers/cmp_writer.hpp"

#include <boost/format.hpp>

#include <array>
#include <iostream>

namespace tolm::game::testing {

namespace {

// The position in the list is the message's number, so startup is 3; a name inserted or moved
// would mislabel those after it.
std::array<char const*, 41> const message_names = {
    "global0",     "activated", "removed", "startup",  "timer",      "blocked",    "entered",
    "exited",      "crossed",   "sighted", "damaged",  "arrived",    "killed",     "pulse",
    "touched",     "created",   "loading", "selected", "deselected", "autoselect", "changed",
    "deactivated", "shutdown",  "respawn", "aievent",  "skill",      "taken",      "user0",
    "user1",       "user2",     "user3",   "user4",    "user5",      "user6",      "user7",
    "newplayer",   "fire",      "join",    "leave",    "splash",     "trigger"};

std::string kind_name(flags::message_type type) {
    switch (type) {
    case flags::message_type::none:
        return "none";
    case flags::message_type::inventory:
        return "inventory";
    case flags::message_type::thing:
        return "thing";
    case flags::message_type::sector:
        return "sector";
    case flags::message_type::surface:
        return "surface";
    case flags::message_type::cog:
        return "cog";
    }
    // A value outside the named kinds is shown as its number.
    return std::to_string(static_cast<int>(type));
}

} // namespace

std::string message_name(cog::message_id message) {
    auto const number = static_cast<std::size_t>(message);
    // Numbers from 41 on have no name here and come back as digits.
    return number < message_names.size() ? message_names[number] : std::to_string(number);
}

std::string describe(trace_entry const& e) {
    // The step and the parameters are left out; a test that needs them reads the trace entry
    // itself.
    return (boost::format("%s to %d from %s %d by %s %d link %d") % message_name(e.message) % e.instance %
            kind_name(e.sender_type) % e.sender % kind_name(e.source_type) % e.source % e.sender_id)
        .str();
}

std::string tracing_cog(std::vector<std::string> const& messages, std::string const& symbols) {
    std::string text = "symbols\n" + symbols + "\n";
    for (auto const& m : messages) {
        text += "message " + m + "\n";
    }
    text += "end\ncode\n";
    // The labels follow each other with no code between them, so each handler falls through to the
    // single trace() and return. For activated and startup the code is two labels and one shared
    // body.
    for (auto const& m : messages) {
        text += m + ":\n";
    }
    return text + "    trace();\n    return;\nend\n";
}

// rdbuf(buffer) installs the new buffer and returns the old one, which is kept for the destructor.
// printed is declared before saved_output and so already exists here.
level_world::level_world() : saved_output(std::cout.rdbuf(printed.rdbuf())) {
    files.add("misc/cmp/dflt.cmp", writers::cmp_writer().build());
    files.add("misc/items.dat", "end\n");
    client::register_verbs(state, random);
    state.verbs.add_verb<void, 0, cog::scripts::script_presenter>(
        "trace", [this](cog::scripts::script_presenter& p) {
            // The continuation is the handler now running, so its fields are copied into the entry
            // at once.
            auto const& c = p.get_running_continuation();
            trace.push_back({steps,
                             c.instance,
                             c.message,
                             c.sender_id,
                             c.sender,
                             c.sender_type,
                             c.source,
                             c.source_type,
                             {c.param0, c.param1, c.param2, c.param3}});
        });
    // These texts go into the same stream as redirected standard output, which keeps the two kinds
    // of line in the order they were written.
    root.add_handler<events::print>([this](events::print& e) { printed << e.text << '\n'; });
    root.add_handler<events::exit>([this](events::exit&) { ++exits; });
}

level_world::~level_world() {
    // The level goes before the bus that its component system hangs under.
    state.current.reset();
    // Standard output must get its own buffer back before printed is destroyed, or later writes
    // would go to a dead buffer.
    std::cout.rdbuf(saved_output);
}

level_world& level_world::add_file(std::string const& path, std::string bytes) {
    files.add(path, std::move(bytes));
    return *this;
}

level_world& level_world::add_cog(std::string const& name, std::string const& text) {
    return add_file("cog/" + name, text);
}

level_world& level_world::set_items(std::string const& text) {
    return add_file("misc/items.dat", text);
}

void level_world::start(std::string const& jkl) {
    files.add("jkl/test.jkl", jkl);
    // Made before the load, because both the load and the level_place below use it.
    content = std::make_shared<content::content_manager>(report, files);
    level = &content->load<content::assets::level>("test.jkl", state.compiler);
    state.current = std::make_unique<world::level_presenter>(state, world::level_place{content, *level});
    state.current->start(root);
}

void level_world::step(int count) {
    for (int i = 0; i < count; ++i) {
        // Counted before the update, so messages received in the first update carry step 1 and
        // those from start() carry 0.
        ++steps;
        // The new time comes first, then the previous one; the first step goes from 1000 to 1016
        // ms.
        state.current->update(utility::time(now + 16, now));
        now += 16;
    }
}

std::vector<std::string> level_world::lines() const {
    std::vector<std::string> result;
    std::istringstream text(printed.str());
    // An empty line in the middle is kept, but the newline at the very end adds no extra line.
    for (std::string line; std::getline(text, line);) {
        result.push_back(line);
    }
    return result;
}

std::vector<std::string> level_world::trace_lines(std::size_t from) const {
    std::vector<std::string> result;
    // A test can note trace.size() before a step and pass it here to see only the new messages; a
    // start at or past the end gives an empty list.
    for (std::size_t i = from; i < trace.size(); ++i) {
        result.push_back(describe(trace[i]));
    }
    return result;
}

} // namespace tolm::game::testing
