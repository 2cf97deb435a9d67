/*
 * Delivers messages to script instances and drives their countdowns on one virtual machine. A
 * delivery pushes an activation onto the model's call stack, runs the handler and takes the
 * activation off again; operations such as set_timer() find their instance through the top of that
 * stack. sleep() copies the top activation into the sleepers, and update() moves it back once its
 * time is up, for run_waiting_cogs() to resume. owned_activations separates the activations being
 * run from those waiting. start() must supply the model before messages are sent or update() runs.
 */
#include "cog/scripts/script_presenter.hpp"

#include "cog/verbs/exception.hpp"

#include <boost/format.hpp>

#include <memory>
#include <set>
#include <string>

namespace tolm::cog::scripts {

namespace {

// Marks the activations up to a call stack size as owned while a delivery
// or resumption runs, and takes the activation at its position off the
// stack when it ends, by an exception too.
class activation {
public:
    // The activation must already be on the stack, as its position is the last index. With one
    // delivery under way, a nested one finds size 2, takes position 1 and raises owned from 1 to
    // 2.
    activation(std::deque<script_continuation>& call_stack, std::size_t& owned)
        : call_stack(call_stack), owned(owned), previous(owned), position(call_stack.size() - 1) {
        owned = call_stack.size();
    }

    ~activation() {
        // Erasing by position rather than popping the back removes this activation even if others
        // have been pushed above it.
        call_stack.erase(call_stack.begin() + static_cast<std::ptrdiff_t>(position));
        owned = previous;
    }

    activation(activation const&) = delete;
    activation& operator=(activation const&) = delete;

    script_continuation& get() { return call_stack[position]; }

private:
    std::deque<script_continuation>& call_stack;
    std::size_t& owned;
    std::size_t const previous;
    std::size_t const position;
};

vm::value const no_parameter(0);

char const* const timer_stage = "script_presenter::set_timer_ex";

} // namespace

script_presenter::script_presenter(verbs::verb_table& verbs) : verbs(verbs) {}

script_presenter::script_presenter(verbs::verb_table& verbs, diagnostics::report& report)
    : verbs(verbs), report(&report) {}

script_presenter::~script_presenter() = default;

void script_presenter::start(script_model& started) {
    model = &started;
}

instance* script_presenter::find_instance(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= model->instances.size()) {
        return nullptr;
    }
    return model->instances[static_cast<std::size_t>(number)].first.get();
}

vm::value script_presenter::send_message(int instance, message_id message, int sender_id, int sender,
                                         flags::message_type sender_type, int source,
                                         flags::message_type source_type, vm::value param0, vm::value param1,
                                         vm::value param2, vm::value param3) {
    cog::instance* const target = find_instance(instance);
    if (target == nullptr) {
        return vm::value(-1);
    }
    // A message sent from within a handler finds owned_activations above 0 and is not counted.
    if (owned_activations == 0) {
        ++outermost_runs;
    }
    model->call_stack.emplace_back(instance, message, sender_id, sender, sender_type, source, source_type,
                                   param0, param1, param2, param3, 0u);
    activation running(model->call_stack, owned_activations);
    target->call(verbs, machine, message, this);
    // The value is copied before the destructor of running removes the activation that holds it. A
    // handler that went to sleep gives the value set so far.
    return running.get().return_value;
}

void script_presenter::send_message_to_all(message_id message, int sender_id, int sender,
                                           flags::message_type sender_type, int source,
                                           flags::message_type source_type, vm::value param0,
                                           vm::value param1, vm::value param2, vm::value param3) {
    for (std::size_t i = 0; i < model->instances.size(); ++i) {
        send_message(static_cast<int>(i), message, sender_id, sender, sender_type, source, source_type,
                     param0, param1, param2, param3);
    }
}

void script_presenter::update(utility::time const& time) {
    double const dt = time.get_elapsed_seconds();

    // A handler may add instances, so every record is looked up afresh.
    for (std::size_t i = 0; i < model->instances.size(); ++i) {
        int const number = static_cast<int>(i);
        if (model->instances[i].second.timer_remaining > 0.0) {
            double& remaining = model->instances[i].second.timer_remaining;
            remaining -= dt;
            if (remaining <= 0.0) {
                // Cleared before the send, so that a handler calling set_timer keeps its new time.
                // The reference is not used after the send, which may grow the instance list and
                // move the records.
                remaining = 0.0;
                send_message(number, message_id::timer, -1, -1, flags::message_type::none, -1,
                             flags::message_type::none, no_parameter, no_parameter, no_parameter,
                             no_parameter);
            }
        }
        script_timer_state& state = model->instances[i].second;
        if (state.pulse_interval > 0.0) {
            state.pulse_remaining -= dt;
            if (state.pulse_remaining <= 0.0) {
                // Restarts from the full interval, so overshoot is dropped and a long step gives
                // one pulse: with interval 0.5 and 0.5 remaining, a step of 1.2 leaves -0.7, which
                // becomes 0.5 again. Done before the send, so that a set_pulse in the handler has
                // the last word.
                state.pulse_remaining = state.pulse_interval;
                send_message(number, message_id::pulse, -1, -1, flags::message_type::none, -1,
                             flags::message_type::none, no_parameter, no_parameter, no_parameter,
                             no_parameter);
            }
        }
    }

    for (auto it = model->sleepers.begin(); it != model->sleepers.end();) {
        auto& sleeper = *it;
        // Advanced before the erase below, which removes the entry the iterator would otherwise
        // stand on.
        ++it;
        auto& [remaining, continuation] = sleeper.get_value();
        remaining -= dt;
        if (remaining <= 0.0) {
            // Woken handlers only gather here; running them during the walk would let a new
            // sleep() add to the pool being walked.
            model->call_stack.push_back(continuation);
            model->sleepers.erase(sleeper.get_index());
        }
    }

    run_waiting_cogs();

    // Walks the pending slots, not the pool's pages, so the pass costs the
    // timers it counts down. A handler may set and kill timers meanwhile: the
    // walk goes on from the next pending slot after the current one, so a
    // timer set in a later slot is counted down in this same pass. A handler
    // may also kill its own timer and set another that takes the same slot:
    // the serial keeps that one alive.
    auto next = model->timer_slots.begin();
    while (next != model->timer_slots.end()) {
        int const slot = *next;
        script_timer& timer = model->timers.get_pool_object(slot).get_value();
        timer.remaining -= dt;
        if (timer.remaining > 0.0) {
            ++next;
            continue;
        }
        // A copy, because the handler may kill this timer and free the slot that the reference
        // points into.
        script_timer const fired = timer;
        // The fired timer goes even when its handler throws: it fires once.
        auto const erase_fired = [&] {
            auto* const still = model->timers.try_get_pool_object(slot);
            if (still != nullptr && still->get_value().serial == fired.serial) {
                free_timer(slot);
            }
        };
        try {
            // Sends the timer's id as sender id and 0 as sender and source, where the plain timer
            // message above has -1 for all three.
            send_message(fired.instance, message_id::timer, static_cast<int>(fired.id), 0,
                         flags::message_type::none, 0, flags::message_type::none, fired.param0, fired.param1,
                         no_parameter, no_parameter);
        } catch (...) {
            erase_fired();
            throw;
        }
        erase_fired();
        next = model->timer_slots.upper_bound(slot);
    }
}

void script_presenter::run_waiting_cogs() {
    // With A and B woken and nothing running, owned is 0. B runs first with owned at 2, so a
    // nested call of this method leaves A alone; then owned is 0 again and A runs with owned at 1.
    while (model->call_stack.size() > owned_activations) {
        if (owned_activations == 0) {
            ++outermost_runs;
        }
        activation resumed(model->call_stack, owned_activations);
        script_continuation const& c = resumed.get();
        if (cog::instance* const target = find_instance(c.instance)) {
            target->resume(verbs, machine, c.resume_address, this);
        }
    }
}

void script_presenter::create_global_cog_instance_unlinked(script const& code, compiler&) {
    if (model->global_instances.contains(&code)) {
        return;
    }
    // The instance is registered before its startup handler runs, so a lookup made from that
    // handler already finds it.
    send_startup(add_global_instance(code));
}

int script_presenter::add_global_instance(script const& code) {
    int const number = static_cast<int>(model->instances.size());
    model->instances.emplace_back(std::make_unique<cog::instance>(code), script_timer_state{});
    model->global_instances.emplace(&code, number);
    cog::instance& created = *model->instances.back().first;
    created.heap.reserve(code.symbols.size());
    for (auto const& symbol : code.symbols) {
        // Symbol order fixes the heap index: heap[i] belongs to the i-th symbol of the table.
        created.heap.push_back(symbol.default_value);
    }
    return number;
}

void script_presenter::send_startup(int instance) {
    send_message(instance, message_id::startup, -1, -1, flags::message_type::none, -1,
                 flags::message_type::none, no_parameter, no_parameter, no_parameter, no_parameter);
}

int script_presenter::get_global_cog_instance(script const* code) const {
    auto const found = model->global_instances.find(code);
    return found == model->global_instances.end() ? -1 : found->second;
}

script_continuation& script_presenter::get_running_continuation() {
    if (model == nullptr || model->call_stack.empty()) {
        throw verbs::verb_exception();
    }
    return model->call_stack.back();
}

script_continuation const& script_presenter::get_running_continuation() const {
    return const_cast<script_presenter&>(*this).get_running_continuation();
}

script_timer_state& script_presenter::running_timer_state() {
    int const number = get_running_continuation().instance;
    if (find_instance(number) == nullptr) {
        throw verbs::verb_exception();
    }
    return model->instances[static_cast<std::size_t>(number)].second;
}

void script_presenter::set_timer(float seconds) {
    // Zero or less cancels the timer, because update() counts down only values above 0.
    running_timer_state().timer_remaining = seconds;
}

void script_presenter::set_pulse(float seconds) {
    script_timer_state& state = running_timer_state();
    // An interval of zero or less turns the pulse off; otherwise the first pulse comes after one
    // full interval.
    state.pulse_interval = seconds;
    state.pulse_remaining = seconds;
}

void script_presenter::set_timer_ex(float delay, vm::value id, vm::value param0, vm::value param1) {
    script_timer_state& state = running_timer_state();
    int const instance = get_running_continuation().instance;
    bool const instance_full = state.event_timers.size() >= max_event_timers_per_instance;
    if (instance_full || model->timer_slots.size() >= max_event_timers) {
        if (report != nullptr && !state.event_timer_limit_reported) {
            char const* const text =
                instance_full ? "cog %1% holds %2% event timers; its further timers are ignored"
                              : "the level holds %2% event timers; further timers of cog %1% are ignored";
            std::size_t const limit = instance_full ? max_event_timers_per_instance : max_event_timers;
            report->add_warning(timer_stage, (boost::format(text) % instance % limit).str(),
                                diagnostics::error_location());
        }
        state.event_timer_limit_reported = true;
        return;
    }
    // An id already in use is not replaced, so several pending timers may share one. The serial
    // tells this timer from a later one that takes the same slot.
    int const slot =
        model->timers.emplace(script_timer{delay, instance, id, param0, param1, next_timer_serial++})
            .get_index();
    model->timer_slots.insert(slot);
    state.event_timers.insert(slot);
}

void script_presenter::kill_timer_ex(vm::value id) {
    // Only the running instance's timers are compared, in slot order.
    std::set<int> const& slots = running_timer_state().event_timers;
    for (int const slot : slots) {
        if (static_cast<bool>(model->timers.get_pool_object(slot).get_value().id == id)) {
            free_timer(slot);
            // Leaving at once is required, since free_timer erases from the very set being walked.
            // Of several timers with one id, a call frees only the one in the lowest slot.
            return;
        }
    }
}

void script_presenter::free_timer(int slot) {
    // Read first, as the erase below removes the record that names the owning instance.
    int const instance = model->timers.get_pool_object(slot).get_value().instance;
    model->timers.erase(slot);
    model->timer_slots.erase(slot);
    model->instances[static_cast<std::size_t>(instance)].second.event_timers.erase(slot);
}

void script_presenter::sleep(float seconds) {
    // A copy is stored, because the original leaves the call stack when the stopped run ends. It
    // carries the message, parameters and return value so far, so the resumed handler sees them
    // again.
    script_continuation suspended = get_running_continuation();
    suspended.resume_address = machine.get_resume_address();
    model->sleepers.emplace(static_cast<double>(seconds), suspended);
    machine.stop();
}

int script_presenter::get_self_cog() const {
    return get_running_continuation().instance;
}

} // namespace tolm::cog::scripts
