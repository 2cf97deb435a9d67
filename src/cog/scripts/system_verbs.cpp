/*
 * Registers the system verbs a script can call, each as a lambda without captures that takes the
 * script's arguments first and the presenter last. The getters for parameters, sender and source,
 * and "returnex", work on the running continuation, while the timer, sleep and master-cog verbs
 * forward to presenter methods. The template arguments name the result type and the number of
 * script arguments, and must agree with the lambda beside them.
 */
#include "cog/scripts/script_presenter.hpp"

namespace tolm::cog::scripts {

namespace {

// Parameter n % 4, the remainder taken toward zero; a negative remainder
// counts back from the last parameter, so no n reads outside the four.
vm::value const& parameter(script_continuation const& c, int n) {
    // Adding 4 before the second remainder keeps the result in 0 to 3: n = 5 gives 1, and n = -6
    // gives -2, then 2, so param2.
    int const which = (n % 4 + 4) % 4;
    switch (which) {
    case 0:
        return c.param0;
    case 1:
        return c.param1;
    case 2:
        return c.param2;
    // Reached for 3 alone, and gives every path a return.
    default:
        return c.param3;
    }
}

} // namespace

void script_presenter::register_verbs(verbs::verb_table& verbs) {
    using presenter = script_presenter;

    verbs.add_verb<int, 1, presenter>("getparam", [](int n, presenter& p) {
        return static_cast<int>(parameter(p.get_running_continuation(), n));
    });
    verbs.add_verb<int, 0, presenter>("getsenderid",
                                      [](presenter& p) { return p.get_running_continuation().sender_id; });
    verbs.add_verb<int, 0, presenter>("getsenderref",
                                      [](presenter& p) { return p.get_running_continuation().sender; });
    verbs.add_verb<int, 0, presenter>("getsendertype", [](presenter& p) {
        return static_cast<int>(p.get_running_continuation().sender_type);
    });
    verbs.add_verb<int, 0, presenter>("getsourceref",
                                      [](presenter& p) { return p.get_running_continuation().source; });
    verbs.add_verb<int, 0, presenter>("getsourcetype", [](presenter& p) {
        return static_cast<int>(p.get_running_continuation().source_type);
    });
    // Only stores the value: the lambda does not end the script, and a second call overwrites the
    // first value.
    verbs.add_verb<void, 1, presenter>(
        "returnex", [](vm::value v, presenter& p) { p.get_running_continuation().return_value = v; });
    verbs.add_verb<void, 1, presenter>("setpulse", [](float s, presenter& p) { p.set_pulse(s); });
    verbs.add_verb<void, 1, presenter>("settimer", [](float s, presenter& p) { p.set_timer(s); });
    // The id is wrapped in a vm::value here and in "killtimerex" alike, so both verbs hand the
    // presenter the same form of id.
    verbs.add_verb<void, 4, presenter>("settimerex",
                                       [](float delay, int id, vm::value p1, vm::value p2, presenter& p) {
                                           p.set_timer_ex(delay, vm::value(id), p1, p2);
                                       });
    verbs.add_verb<void, 1, presenter>("killtimerex",
                                       [](int id, presenter& p) { p.kill_timer_ex(vm::value(id)); });
    verbs.add_verb<void, 1, presenter>("sleep", [](float s, presenter& p) { p.sleep(s); });
    verbs.add_verb<int, 0, presenter>("getmastercog", [](presenter& p) { return p.get_master_cog(); });
    verbs.add_verb<int, 0, presenter>("getselfcog", [](presenter& p) { return p.get_self_cog(); });
    verbs.add_verb<void, 1, presenter>("setmastercog", [](int m, presenter& p) { p.set_master_cog(m); });
}

} // namespace tolm::cog::scripts
