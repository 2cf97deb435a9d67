#pragma once

#include "base/diagnostics/stored_report.hpp"
#include "cog/message_id.hpp"
#include "cog/script.hpp"
#include "cog/scripts/script_model.hpp"
#include "cog/scripts/script_presenter.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/value.hpp"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tolm::cog::testing {

// What the verb "record" saw: the value and the update step it came in (0
// before the first step).
struct record {
    int step;
    vm::value value;
};

// A verb table of test verbs followed by the system verbs, a script model
// and the real presenter over it, reporting to a stored report, and a clock
// stepping 16 ms per update.
//
// The test verbs: "record"(value) keeps the value; "sendmessage"(cog,
// message) and "sendmessageex"(cog, message, p0, p1, p2, p3) send with the
// running instance as sender of type cog and no source, the second
// returning the handler's value; "fail"() throws failure.
class script_world {
public:
    struct failure {};

    script_world();

    // Compiles "symbols" + symbols + "end code" + code + "end", expecting
    // no error; the script lives as long as the world.
    script const& compile(std::string const& code, std::string const& symbols = "");

    // A new slot holding an instance with its symbols' default values; it
    // receives no message. Returns its number.
    int add_instance(script const& code);
    void add_empty_slot();

    vm::value send(int instance, message_id message, vm::value p0 = vm::value(0), vm::value p1 = vm::value(0),
                   vm::value p2 = vm::value(0), vm::value p3 = vm::value(0));

    // One update of 16 ms per count.
    void step(int count = 1);

    // The heap value of a symbol of an instance.
    vm::value get(int instance, std::string const& symbol) const;

    // The recorded values as integers.
    std::vector<int> recorded_integers() const;

    verbs::verb_table verbs;
    scripts::script_model model;
    diagnostics::stored_report report;
    scripts::script_presenter presenter;
    std::vector<record> recorded;
    int steps = 0;

private:
    std::deque<std::unique_ptr<script>> scripts;
    std::uint32_t now = 1000;
};

// Kind and payload of a value in one text, floats bit for bit.
std::string image(vm::value const& v);

} // namespace tolm::cog::testing
