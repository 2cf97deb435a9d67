#include "cog/scripts/script_presenter.hpp"

#include "cog/verbs/exception.hpp"

#include <memory>

namespace tolm::cog::scripts {

namespace {

// Marks the activations up to a call stack size as owned while a delivery
// or resumption runs, and takes the activation at its position off the
// stack when it ends, by an exception too.
class activation {
public:
    activation(std::deque<script_continuation>& call_stack, std::size_t& owned)
        : call_stack(call_stack), owned(owned), previous(owned), position(call_stack.size() - 1) {
        owned = call_stack.size();
    }

    ~activation() {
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

} // namespace

script_presenter::script_presenter(verbs::verb_table& verbs) : verbs(verbs) {}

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
    model->call_stack.emplace_back(instance, sender_id, sender, sender_type, source, source_type, param0,
                                   param1, param2, param3, 0u);
    activation running(model->call_stack, owned_activations);
    target->call(verbs, machine, message, this);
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
                state.pulse_remaining = state.pulse_interval;
                send_message(number, message_id::pulse, -1, -1, flags::message_type::none, -1,
                             flags::message_type::none, no_parameter, no_parameter, no_parameter,
                             no_parameter);
            }
        }
    }

    for (auto it = model->sleepers.begin(); it != model->sleepers.end();) {
        auto& sleeper = *it;
        ++it;
        auto& [remaining, continuation] = sleeper.get_value();
        remaining -= dt;
        if (remaining <= 0.0) {
            model->call_stack.push_back(continuation);
            model->sleepers.erase(sleeper.get_index());
        }
    }

    run_waiting_cogs();

    // A handler may kill its own timer and set another that takes the same
    // slot: the serial keeps that one alive.
    for (auto it = model->timers.begin(); it != model->timers.end(); ++it) {
        int const slot = it->get_index();
        script_timer& timer = it->get_value();
        timer.remaining -= dt;
        if (timer.remaining > 0.0) {
            continue;
        }
        script_timer const fired = timer;
        // The fired timer goes even when its handler throws: it fires once.
        auto const erase_fired = [&] {
            auto* const still = model->timers.try_get_pool_object(slot);
            if (still != nullptr && still->get_value().serial == fired.serial) {
                model->timers.erase(slot);
            }
        };
        try {
            send_message(fired.instance, message_id::timer, static_cast<int>(fired.id), 0,
                         flags::message_type::none, 0, flags::message_type::none, fired.param0, fired.param1,
                         no_parameter, no_parameter);
        } catch (...) {
            erase_fired();
            throw;
        }
        erase_fired();
    }
}

void script_presenter::run_waiting_cogs() {
    while (model->call_stack.size() > owned_activations) {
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
    int const number = static_cast<int>(model->instances.size());
    model->instances.emplace_back(std::make_unique<cog::instance>(code), script_timer_state{});
    model->global_instances.emplace(&code, number);
    cog::instance& created = *model->instances.back().first;
    created.heap.reserve(code.symbols.size());
    for (auto const& symbol : code.symbols) {
        created.heap.push_back(symbol.default_value);
    }
    send_message(number, message_id::startup, -1, -1, flags::message_type::none, -1,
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
    running_timer_state().timer_remaining = seconds;
}

void script_presenter::set_pulse(float seconds) {
    script_timer_state& state = running_timer_state();
    state.pulse_interval = seconds;
    state.pulse_remaining = seconds;
}

void script_presenter::set_timer_ex(float delay, vm::value id, vm::value param0, vm::value param1) {
    int const instance = get_running_continuation().instance;
    model->timers.emplace(script_timer{delay, instance, id, param0, param1, next_timer_serial++});
}

void script_presenter::kill_timer_ex(vm::value id) {
    int const instance = get_running_continuation().instance;
    for (auto& element : model->timers) {
        script_timer const& timer = element.get_value();
        if (timer.instance == instance && static_cast<bool>(timer.id == id)) {
            model->timers.erase(element.get_index());
            return;
        }
    }
}

void script_presenter::sleep(float seconds) {
    script_continuation suspended = get_running_continuation();
    suspended.resume_address = machine.get_resume_address();
    model->sleepers.emplace(static_cast<double>(seconds), suspended);
    machine.stop();
}

int script_presenter::get_self_cog() const {
    return get_running_continuation().instance;
}

} // namespace tolm::cog::scripts
