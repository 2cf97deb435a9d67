#pragma once

#include "base/diagnostics/report.hpp"
#include "base/utility/time.hpp"
#include "cog/compiler.hpp"
#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "cog/script.hpp"
#include "cog/scripts/script_continuation.hpp"
#include "cog/scripts/script_model.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/value.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <cstddef>
#include <cstdint>

namespace tolm::cog::scripts {

// Runs a level's script instances: delivers messages, keeps the stack of
// activations that the system verbs read, and counts down timers, pulses,
// event timers and sleeping handlers once per update step. Every handler
// runs on the presenter's one virtual machine, with the presenter as the
// system pointer; a derived presenter must keep this base at the start of
// its object, so that its own system verbs receive it through that pointer.
//
// Exceptions of the machine and of verbs pass through to the caller; the
// activations they interrupt are taken off the call stack on the way.
class script_presenter {
public:
    // Pending event timers are bounded, per instance and in all: a script
    // that sets timers from its timer handler would otherwise multiply them
    // on every firing. Both lie far above what a real level needs.
    static constexpr std::size_t max_event_timers_per_instance = 1024;
    static constexpr std::size_t max_event_timers = 16384;

    // Refused event timers are reported to the report, when one is given.
    explicit script_presenter(verbs::verb_table& verbs);
    script_presenter(verbs::verb_table& verbs, diagnostics::report& report);
    virtual ~script_presenter();

    script_presenter(script_presenter const&) = delete;
    script_presenter& operator=(script_presenter const&) = delete;

    void start(script_model& model);

    // Runs the message's handler in the instance, to its end or its
    // suspension, and returns the value it gave "returnex" (void if none).
    // An instance number that names no instance gives the integer -1.
    vm::value send_message(int instance, message_id message, int sender_id, int sender,
                           flags::message_type sender_type, int source, flags::message_type source_type,
                           vm::value param0, vm::value param1, vm::value param2, vm::value param3);
    // To every instance in number order, those created meanwhile included.
    void send_message_to_all(message_id message, int sender_id, int sender, flags::message_type sender_type,
                             int source, flags::message_type source_type, vm::value param0, vm::value param1,
                             vm::value param2, vm::value param3);

    // One step of every countdown: timers and pulses, sleepers, the
    // resumption of woken handlers, event timers.
    void update(utility::time const& time);
    // Resumes, last first, every activation on the call stack that no
    // running delivery owns.
    void run_waiting_cogs();

    // Creates the one shared instance of the script, unless it has one, and
    // sends it "startup". The compiler is not used.
    void create_global_cog_instance_unlinked(script const& code, compiler& compiler);
    // The script's shared instance, or -1.
    int get_global_cog_instance(script const* code) const;

    // The running activation and what the system verbs change through it.
    // Without a running activation these throw verbs::verb_exception.
    script_continuation& get_running_continuation();
    script_continuation const& get_running_continuation() const;
    void set_timer(float seconds);
    void set_pulse(float seconds);
    // A request beyond the limits does nothing; the first one of each
    // instance is reported as a warning.
    void set_timer_ex(float delay, vm::value id, vm::value param0, vm::value param1);
    void kill_timer_ex(vm::value id);
    // Suspends the running handler: it resumes after the verb call that
    // slept once the seconds have passed.
    void sleep(float seconds);
    int get_self_cog() const;

    int get_master_cog() const { return master_cog; }
    void set_master_cog(int cog) { master_cog = cog; }

    script_model& get_model() { return *model; }
    vm::virtual_machine& get_virtual_machine() { return machine; }
    verbs::verb_table& get_verb_table() { return verbs; }

    // Handler runs begun while no handler was running: messages sent from
    // outside the scripts, and resumptions. Over an update step, its growth
    // is the work that the step's countdowns brought.
    std::uint64_t get_outermost_runs() const { return outermost_runs; }

    // Adds the fifteen system verbs.
    static void register_verbs(verbs::verb_table& verbs);

protected:
    // The instance of a number, or null for a negative number, one beyond
    // the slots or an empty slot.
    instance* find_instance(int number) const;

    // Appends a slot holding a new shared instance of the script, its
    // symbols at their defaults, and returns its number; sends nothing.
    int add_global_instance(script const& code);
    // "startup" with sender id -1, no sender, no source and zero parameters.
    void send_startup(int instance);

    script_model* model = nullptr;
    vm::virtual_machine machine;
    verbs::verb_table& verbs;
    int master_cog = -1;

private:
    script_timer_state& running_timer_state();
    // Frees the event timer in the slot and drops it from the slot sets.
    void free_timer(int slot);

    diagnostics::report* report = nullptr;

    // How many activations at the bottom of the call stack belong to
    // deliveries and resumptions under way.
    std::size_t owned_activations = 0;
    std::uint64_t next_timer_serial = 0;
    std::uint64_t outermost_runs = 0;
};

} // namespace tolm::cog::scripts
