/*
 * Checks the presenter through small scripts: what they record, what sending a message returns and
 * what is left on the call stack. The tests that run scripts build a script_world, compile the
 * source, add instances, which are numbered by slot in the order of adding, and then send
 * messages. Handlers report through the verb record, so the order of w.recorded is the order in
 * which they ran, nested ones included. Verbs such as spawn and wake are added before the scripts
 * that call them are compiled, because the compiler works from the verb table.
 */
#include "script_world.hpp"

#include "cog/verbs/exception.hpp"
#include "cog/vm/exception.hpp"
#include "cog/vm/machine_exceptions.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::image;
using tolm::cog::testing::script_world;
using vm::type;
using vm::value;
using vec3 = tolm::math::vector<3u, float>;

namespace {

char const* const messages = "message startup\nmessage user0\nmessage user1\nmessage timer\nmessage pulse\n";

// Keeps the declarations in front of a script's own symbols, so that scripts without variables can
// leave the argument out.
std::string with_messages(std::string const& more = "") {
    return messages + more;
}

} // namespace

TEST(script_presenter, a_message_to_no_instance_returns_minus_one_and_runs_nothing) {
    script_world w;
    script const& s = w.compile("user0: record(1); returnex(5); return;", with_messages());
    w.add_instance(s);
    w.add_empty_slot();
    // Slot 0 holds the instance and slot 1 is empty, so 1 tests the empty slot, 2 the first number
    // past the end, and the others numbers far outside on both sides.
    for (int number : {-1, 1, 2, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_EQ(image(w.send(number, message_id::user0)), "1:-1") << number;
    }
    EXPECT_TRUE(w.recorded.empty());
    // The same handler does run and answer when the number is right, so the -1 above came from the
    // number and not from the script.
    EXPECT_EQ(image(w.send(0, message_id::user0)), "1:5");
}

TEST(script_presenter, send_message_returns_what_returnex_gave_last_or_void) {
    script_world w;
    script const& s = w.compile("user0: returnex(1); returnex('1 2 3'); return;\n"
                                "user1: return;\n"
                                "startup: returnex(\"text\"); return;",
                                with_messages());
    int const i = w.add_instance(s);
    // The handler calls returnex twice with different types; the second value replaces the first,
    // type included.
    value const last = w.send(i, message_id::user0);
    ASSERT_EQ(last.get_type(), type::vector);
    EXPECT_EQ(static_cast<vec3>(last), vec3(1.0f, 2.0f, 3.0f));
    // user1 returns without returnex. The vector from the message before must not show up here: a
    // result belongs to one message.
    EXPECT_EQ(w.send(i, message_id::user1).get_type(), type::none);
    // A message without a handler runs from address 0 and returns void.
    EXPECT_EQ(w.send(i, message_id::pulse).get_type(), type::none);
    EXPECT_STREQ(static_cast<char const*>(w.send(i, message_id::startup)), "text");
    EXPECT_TRUE(w.model.call_stack.empty());
}

TEST(script_presenter, getparam_reads_the_four_parameters_by_remainder) {
    script_world w;
    script const& s = w.compile("user0: record(getparam(0)); record(getparam(4)); record(getparam(1));"
                                " record(getparam(5)); record(getparam(2)); record(getparam(3));"
                                " record(getparam(-1)); record(getparam(-3)); record(getparam(-2147483648));"
                                " return;",
                                with_messages());
    int const i = w.add_instance(s);
    // The parameters are of four different types, and getparam turns each into an integer: 2.5
    // becomes 2, while the text and the void value become -1. Subscript 4 wraps round to parameter
    // 0 and 5 to parameter 1.
    w.send(i, message_id::user0, value(7), value(2.5f), value("abc"), value());
    // -1 selects the last parameter, -3 the second; the smallest integer
    // the first: no n reads outside the four.
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{7, 7, 2, 2, -1, -1, -1, 2, 7}));
    // recorded_integers converts what it reads, so a recorded 2.5 would also look like 2. The type
    // has to be checked separately.
    for (auto const& r : w.recorded) {
        EXPECT_EQ(r.value.get_type(), type::integer);
    }
}

TEST(script_presenter, the_sender_and_source_verbs_read_the_running_message) {
    script_world w;
    script const& s =
        w.compile("user0: record(getsenderid()); record(getsenderref()); record(getsendertype());"
                  " record(getsourceref()); record(getsourcetype()); return;",
                  with_messages());
    int const i = w.add_instance(s);
    // Calls the presenter directly, because w.send fixes the sender and source to -1 and none. The
    // five values all differ, so a verb that reads the wrong field is noticed; thing and surface
    // arrive in the script as 3 and 6.
    w.presenter.send_message(i, message_id::user0, 5, 7, tolm::flags::message_type::thing, 9,
                             tolm::flags::message_type::surface, value(0), value(0), value(0), value(0));
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{5, 7, 3, 9, 6}));
}

TEST(script_presenter, a_message_sent_by_a_handler_runs_to_its_end_and_sees_its_own_values) {
    script_world w;
    script const& a = w.compile("user0: x = sendmessageex(1, user1, 10, 20, 30, 40) + 1; record(x);"
                                " record(getsenderref()); record(getparam(0)); return;",
                                with_messages("int x local\n"));
    script const& b = w.compile("user1: record(getsenderref()); record(getsendertype()); record(getparam(2));"
                                " returnex(getparam(0) + getparam(3)); return;",
                                with_messages());
    int const first = w.add_instance(a);
    int const second = w.add_instance(b);
    // The first script names its target as cog 1 in its text, so the test depends on the second
    // instance getting that slot.
    ASSERT_EQ(second, 1);
    // The inner handler returns 10 + 40 = 50 into the middle of the outer expression, which makes
    // x 51. The outer handler then still reads its sender -1 and its parameter 3, not the 10
    // passed to the inner one.
    w.send(first, message_id::user0, value(3));
    // The inner handler sees the sending cog, of type cog, and its own
    // parameters; the outer one its own sender and parameters again.
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{0, 9, 30, 51, -1, 3}));
    EXPECT_TRUE(w.model.call_stack.empty());
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
}

TEST(script_presenter, sendmessage_to_a_missing_cog_gives_minus_one_to_the_script) {
    script_world w;
    script const& s = w.compile("user0: record(sendmessageex(5, user1, 0, 0, 0, 0)); sendmessage(-1, user1);"
                                " return;",
                                with_messages());
    w.add_instance(s);
    // With one instance, 5 lies past the end and -1 before the start. sendmessage gives the script
    // no result, so the second call leaves no record and has just to pass without harm.
    w.send(0, message_id::user0);
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{-1}));
}

TEST(script_presenter, send_message_to_all_reaches_instances_created_meanwhile) {
    script_world w;
    script const* spawned = nullptr;
    // The lambda refers to the variable, not to the script, so the verb can be added before the
    // maker is compiled and still find the other script, which is set later but before the message
    // is sent.
    w.verbs.add_verb<void, 0>("spawn", [&] { w.add_instance(*spawned); });
    script const& maker = w.compile("user0: record(getselfcog()); spawn(); return;", with_messages());
    script const& other = w.compile("user0: record(100 + getselfcog()); return;", with_messages());
    spawned = &other;
    w.add_instance(maker);
    w.add_empty_slot();
    w.add_instance(other);
    // Slot 0 records 0 and spawns an instance into slot 3, slot 1 is passed over, slot 2 gives 102
    // and the new slot 3 gives 103. A number of slots taken before the first handler ran would
    // miss the last one.
    w.presenter.send_message_to_all(message_id::user0, -1, -1, tolm::flags::message_type::none, -1,
                                    tolm::flags::message_type::none, value(0), value(0), value(0), value(0));
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{0, 102, 103}));
}

TEST(script_presenter, a_global_instance_is_made_once_with_default_values_and_gets_startup) {
    script_world w;
    script const& s = w.compile("startup: record(getselfcog()); record(x); record(f); x = 4; return;",
                                with_messages("int x=3 local\nflex f=2.5 local\n"));
    compiler unused(w.verbs);
    // Takes slot 0, so that the global instance lands in slot 1 and its number cannot be confused
    // with a zero.
    w.add_empty_slot();
    EXPECT_EQ(w.presenter.get_global_cog_instance(&s), -1);
    w.presenter.create_global_cog_instance_unlinked(s, unused);
    // The second call must find the existing instance. Otherwise there would be three slots
    // instead of two and startup would record six values instead of three.
    w.presenter.create_global_cog_instance_unlinked(s, unused);
    EXPECT_EQ(w.presenter.get_global_cog_instance(&s), 1);
    EXPECT_EQ(w.model.instances.size(), 2u);
    ASSERT_EQ(w.recorded.size(), 3u);
    EXPECT_EQ(image(w.recorded[0].value), "1:1");
    EXPECT_EQ(image(w.recorded[1].value), "1:3");
    EXPECT_EQ(static_cast<float>(w.recorded[2].value), 2.5f);
    // startup saw the default 3 and then assigned 4, so the handler ran on the heap that the
    // instance keeps.
    EXPECT_EQ(image(w.get(1, "x")), "1:4");
}

TEST(script_presenter, the_master_cog_and_the_self_cog) {
    script_world w;
    script const& s = w.compile("user0: record(getmastercog()); setmastercog(getselfcog()); return;\n"
                                "user1: record(getmastercog()); return;",
                                with_messages());
    w.add_instance(s);
    int const second = w.add_instance(s);
    // Instance 1 first reads -1, since no master is set yet, and then names itself. Instance 0
    // reads 1 afterwards, so the master cog is shared by the instances rather than kept in each.
    w.send(second, message_id::user0);
    w.send(0, message_id::user1);
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{-1, 1}));
    EXPECT_EQ(w.presenter.get_master_cog(), 1);
}

TEST(script_presenter, the_system_verbs_are_registered_in_order_with_their_kinds_and_counts) {
    verbs::verb_table table;
    // Takes number 0, so the system verbs must follow from 1 on: entry i of the list below has
    // number i + 1, and the table ends up with 1 + 15 = 16 verbs.
    table.add_verb<void, 0>("clientverb", [] {});
    scripts::script_presenter::register_verbs(table);
    struct expected {
        char const* name;
        type result;
        unsigned count;
    };
    expected const system_verbs[] = {
        {"getparam", type::integer, 1},     {"getsenderid", type::integer, 0},
        {"getsenderref", type::integer, 0}, {"getsendertype", type::integer, 0},
        {"getsourceref", type::integer, 0}, {"getsourcetype", type::integer, 0},
        {"returnex", type::none, 1},        {"setpulse", type::none, 1},
        {"settimer", type::none, 1},        {"settimerex", type::none, 4},
        {"killtimerex", type::none, 1},     {"sleep", type::none, 1},
        {"getmastercog", type::integer, 0}, {"getselfcog", type::integer, 0},
        {"setmastercog", type::none, 1},
    };
    ASSERT_EQ(table.size(), 16u);
    for (unsigned i = 0; i < std::size(system_verbs); ++i) {
        auto const& e = system_verbs[i];
        // Looks the verb up by name and then by number, so that a right name under a wrong number
        // fails as well.
        EXPECT_EQ(static_cast<unsigned>(table.get_verb(e.name)), i + 1) << e.name;
        auto const& verb = table.get_verb(verbs::verb_id(i + 1));
        EXPECT_EQ(verb.get_result_type(), e.result) << e.name;
        EXPECT_EQ(verb.get_argument_count(), e.count) << e.name;
    }

    // A name that is already in the table makes the registration throw, even if the verb there
    // takes the same number of arguments.
    verbs::verb_table taken;
    taken.add_verb<void, 1>("sleep", [](float) {});
    EXPECT_THROW(scripts::script_presenter::register_verbs(taken), verbs::verb_redefinition_exception);
}

// These calls come from outside a message, when the call stack is empty and there is no handler to
// put to sleep or to give a timer.
TEST(script_presenter, system_verbs_without_a_running_handler_are_refused) {
    script_world w;
    EXPECT_THROW(w.presenter.get_running_continuation(), verbs::verb_exception);
    EXPECT_THROW(w.presenter.sleep(1.0f), verbs::verb_exception);
    EXPECT_THROW(w.presenter.set_timer(1.0f), verbs::verb_exception);
}

TEST(script_presenter, exceptions_pass_through_and_leave_no_activation_behind) {
    script_world w;
    script const& s = w.compile("user0: x = 1 + sendmessageex(getselfcog(), user1, 0, 0, 0, 0); return;\n"
                                "user1: record(1); fail(); return;",
                                with_messages("int x local\n"));
    w.add_instance(s);
    // user1 fails while user0 is in the middle of its addition, so the exception crosses two
    // activations and an unfinished expression. It must arrive as the type the verb threw, with
    // both activations and the pending operand gone.
    EXPECT_THROW(w.send(0, message_id::user0), script_world::failure);
    EXPECT_TRUE(w.model.call_stack.empty());
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
    // A message number beyond the jump table is the machine's error.
    EXPECT_THROW(w.send(0, static_cast<message_id>(200)), vm::virtual_machine_exception);
    EXPECT_TRUE(w.model.call_stack.empty());
    // The presenter goes on.
    EXPECT_EQ(image(w.send(0, message_id::pulse)), "0:");
}

TEST(script_presenter, run_waiting_cogs_inside_a_handler_resumes_only_what_waits) {
    script_world w;
    script const* waiting = nullptr;
    // Like a level verb that wakes the handlers waiting for a thing: it puts
    // their activations on the call stack and runs them.
    w.verbs.add_verb<void, 0, scripts::script_presenter>("wake", [&](scripts::script_presenter& p) {
        std::uint32_t const address = waiting->jump_table.get(message_id::user1);
        p.get_model().call_stack.emplace_back(1, message_id::user1, -1, 5, tolm::flags::message_type::thing,
                                              -1, tolm::flags::message_type::none, value(0), value(0),
                                              value(0), value(0), address);
        p.run_waiting_cogs();
    });
    script const& a =
        w.compile("user0: record(1); wake(); record(2); wake(); record(3); return;", with_messages());
    script const& b = w.compile("user1: record(100 + getsenderref()); return;", with_messages());
    waiting = &b;
    w.add_instance(a);
    w.add_instance(b);
    // While wake runs, the handler of user0 is itself unfinished. Resuming it along with the
    // waiting one would put 2 before 105 or repeat it; instead each wake adds one 105 and user0
    // goes on after it.
    w.send(0, message_id::user0);
    EXPECT_EQ(w.recorded_integers(), (std::vector<int>{1, 105, 2, 105, 3}));
    EXPECT_TRUE(w.model.call_stack.empty());
}
