/*
 * Gives tests a small world in which scripts are compiled from text, given instances and sent
 * messages. The constructor fills the verb table and starts the presenter on the model; after that
 * a script is compiled, then gets an instance with a heap, then receives messages through send or
 * passes time through step. What handlers hand to record is kept with the step it came in, and is
 * read back as integers or as exact images.
 */
#include "script_world.hpp"

#include "base/io/memory_file.hpp"
#include "cog/compiler.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace tolm::cog::testing {

namespace {

using presenter_type = scripts::script_presenter;

// Sends on behalf of the running cog, which becomes the sender reference. The message number is
// cast unchecked, so a script can pass 200 and have the machine refuse it.
vm::value send_from(presenter_type& p, int cog, int message, vm::value p0, vm::value p1, vm::value p2,
                    vm::value p3) {
    return p.send_message(cog, static_cast<message_id>(message), -1, p.get_self_cog(),
                          flags::message_type::cog, -1, flags::message_type::none, p0, p1, p2, p3);
}

} // namespace

script_world::script_world() : presenter(verbs, report) {
    // The verb keeps a pointer to this world, so the world must stay at its address as long as
    // scripts can run.
    verbs.add_verb<void, 1>("record", [this](vm::value v) { recorded.push_back({steps, v}); });
    verbs.add_verb<void, 2, presenter_type>("sendmessage", [](int cog, int message, presenter_type& p) {
        vm::value const zero(0);
        send_from(p, cog, message, zero, zero, zero, zero);
    });
    verbs.add_verb<vm::value, 6, presenter_type>(
        "sendmessageex", [](int cog, int message, vm::value p0, vm::value p1, vm::value p2, vm::value p3,
                            presenter_type& p) { return send_from(p, cog, message, p0, p1, p2, p3); });
    verbs.add_verb<void, 0>("fail", []() { throw failure(); });
    scripts::script_presenter::register_verbs(verbs);
    presenter.start(model);
}

script const& script_world::compile(std::string const& code, std::string const& symbols) {
    std::string const text = "symbols\n" + symbols + "\nend\ncode\n" + code + "\nend\n";
    io::memory_file file;
    file.write(text.data(), static_cast<unsigned int>(text.size()));
    // Writing leaves the position at the end of the file; without this the compiler would start
    // reading there.
    file.set_position(0);
    // The script is held by pointer, so references returned earlier stay valid when the list
    // grows.
    scripts.push_back(std::make_unique<script>());
    diagnostics::stored_report compile_report;
    // Turns reported errors into test failures and passes over warnings. It is called on both ways
    // out, so errors are shown whether or not the compiler throws.
    auto const complain = [&] {
        for (auto const& e : compile_report.get_errors()) {
            if (e.level != diagnostics::error_level::warning) {
                ADD_FAILURE() << e.stage << ": " << e.reason << " at line " << e.location.first_line;
            }
        }
    };
    try {
        compiler(verbs).compile("test.cog", file, *scripts.back(), compile_report);
    } catch (...) {
        complain();
        throw;
    }
    complain();
    return *scripts.back();
}

int script_world::add_instance(script const& code) {
    auto created = std::make_unique<instance>(code);
    // One heap entry for each symbol, in symbol order: get relies on this when it uses a symbol's
    // index as heap index.
    for (auto const& symbol : code.symbols) {
        created->heap.push_back(symbol.default_value);
    }
    model.instances.emplace_back(std::move(created), scripts::script_timer_state{});
    return static_cast<int>(model.instances.size() - 1);
}

// A null instance still takes up a number, so later instances move up by one.
void script_world::add_empty_slot() {
    model.instances.emplace_back(nullptr, scripts::script_timer_state{});
}

vm::value script_world::send(int instance, message_id message, vm::value p0, vm::value p1, vm::value p2,
                             vm::value p3) {
    return presenter.send_message(instance, message, -1, -1, flags::message_type::none, -1,
                                  flags::message_type::none, p0, p1, p2, p3);
}

// Counts the step before the update, so that records made during it carry its number. Three steps
// move the clock on by 48.
void script_world::step(int count) {
    for (int i = 0; i < count; ++i) {
        ++steps;
        presenter.update(utility::time(now + 16, now));
        now += 16;
    }
}

// The number must name a slot with an instance in it; one outside the list throws, negative ones
// too, as the cast makes them huge.
vm::value script_world::get(int instance, std::string const& symbol) const {
    auto const& slot = model.instances.at(static_cast<std::size_t>(instance)).first;
    return slot->heap.at(slot->get_script().symbols.get_symbol_index(symbol));
}

std::vector<int> script_world::recorded_integers() const {
    std::vector<int> values;
    for (auto const& r : recorded) {
        values.push_back(static_cast<int>(r.value));
    }
    return values;
}

// The type number in front keeps an integer 1 apart from a float 1. Floats are written as their
// bits, 1.0 as 1065353216, so that equal text means equal bits.
std::string image(vm::value const& v) {
    std::string text = std::to_string(static_cast<int>(v.get_type())) + ":";
    switch (v.get_type()) {
    case vm::type::integer:
        return text + std::to_string(static_cast<int>(v));
    case vm::type::floating:
        return text + std::to_string(std::bit_cast<std::uint32_t>(static_cast<float>(v)));
    case vm::type::boolean:
        return text + (static_cast<bool>(v) ? "true" : "false");
    case vm::type::string:
        return text + static_cast<char const*>(v);
    case vm::type::vector: {
        auto const xyz = static_cast<math::vector<3u, float>>(v);
        return text + std::to_string(std::bit_cast<std::uint32_t>(xyz.x())) + "," +
               std::to_string(std::bit_cast<std::uint32_t>(xyz.y())) + "," +
               std::to_string(std::bit_cast<std::uint32_t>(xyz.z()));
    }
    default:
        return text;
    }
}

} // namespace tolm::cog::testing
