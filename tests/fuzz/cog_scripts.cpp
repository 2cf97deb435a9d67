// Compiles arbitrary bytes as a COG script against the system verbs and a
// few test verbs, then runs two instances of it through the presenter:
// "startup", every message number of the jump table, and update steps.
// Every delivery ends normally or with an exception of the machine or verb
// family, and leaves no value on the machine's stack; one that ends normally
// leaves no activation either. The work of an update step stays bounded:
// pending event timers keep within the presenter's limits, and a step runs
// at most one timer and one pulse per instance, one resumption per handler
// waiting at its start and one firing per event timer slot.
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "base/io/memory_file.hpp"
#include "base/utility/time.hpp"
#include "cog/compiler.hpp"
#include "cog/scripts/script_model.hpp"
#include "cog/scripts/script_presenter.hpp"
#include "cog/verbs/exception.hpp"
#include "cog/vm/exception.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace tolm::cog;
using presenter_type = scripts::script_presenter;

namespace {

verbs::verb_table& fuzz_verbs() {
    static verbs::verb_table table;
    static bool const filled = [] {
        table.add_verb<void, 1>("print", [](vm::value) {});
        table.add_verb<void, 2, presenter_type>("sendmessage", [](int cog, int message, presenter_type& p) {
            vm::value const zero(0);
            p.send_message(cog, static_cast<message_id>(message), -1, p.get_self_cog(),
                           tolm::flags::message_type::cog, -1, tolm::flags::message_type::none, zero, zero,
                           zero, zero);
        });
        table.add_verb<float, 0>("rand", [] { return 0.5f; });
        presenter_type::register_verbs(table);
        return true;
    }();
    (void)filled;
    return table;
}

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// An update that ends by an exception leaves the handlers it woke and had
// not resumed yet on the call stack, for the next one.
template <typename Action>
void deliver(presenter_type& presenter, scripts::script_model& model, Action action) {
    bool completed = false;
    try {
        action();
        completed = true;
    } catch (vm::virtual_machine_exception const&) {
    } catch (verbs::verb_exception const&) {
    }
    check(!completed || model.call_stack.empty());
    check(presenter.get_virtual_machine().stack_size() == 0);
}

template <typename Pool>
std::size_t count(Pool const& pool) {
    std::size_t n = 0;
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        ++n;
    }
    return n;
}

void check_timer_bounds(scripts::script_model const& model) {
    check(model.timer_slots.size() <= presenter_type::max_event_timers);
    std::size_t total = 0;
    for (auto const& [held, state] : model.instances) {
        check(state.event_timers.size() <= presenter_type::max_event_timers_per_instance);
        total += state.event_timers.size();
    }
    check(total == model.timer_slots.size() && total == count(model.timers));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::io::memory_file file;
    file.write(data, static_cast<unsigned int>(size));
    file.set_position(0);
    compiler c(fuzz_verbs());
    tolm::diagnostics::stored_report report;
    script code;
    try {
        c.compile("fuzz.cog", file, code, report);
    } catch (tolm::io::file_corrupt_exception const&) {
        return 0;
    }

    scripts::script_model model;
    presenter_type presenter(fuzz_verbs());
    presenter.start(model);
    for (int n = 0; n < 2; ++n) {
        auto created = std::make_unique<instance>(code);
        for (auto const& symbol : code.symbols) {
            created->heap.push_back(symbol.default_value);
        }
        model.instances.emplace_back(std::move(created), scripts::script_timer_state{});
    }
    vm::value const zero(0);
    for (unsigned m = 0; m < vm::jump_table::size; ++m) {
        for (int n = 0; n < 2; ++n) {
            deliver(presenter, model, [&] {
                presenter.send_message(n, static_cast<message_id>(m), -1, -1, tolm::flags::message_type::none,
                                       -1, tolm::flags::message_type::none, zero, zero, zero, zero);
            });
        }
    }
    std::uint32_t now = 0;
    for (int step = 0; step < 40; ++step) {
        std::size_t const waiting = count(model.sleepers) + model.call_stack.size();
        std::uint64_t const runs = presenter.get_outermost_runs();
        deliver(presenter, model, [&] { presenter.update(tolm::utility::time(now + 16, now)); });
        now += 16;
        check(presenter.get_outermost_runs() - runs <=
              2 * model.instances.size() + waiting + presenter_type::max_event_timers);
        check_timer_bounds(model);
    }
    return 0;
}
