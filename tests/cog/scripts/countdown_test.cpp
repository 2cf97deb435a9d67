// Timers, pulses, event timers and sleeping handlers over update steps of
// 16 ms, with compiled scripts and the real presenter.
#include "script_world.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::script_world;
using vm::value;

namespace {

char const* const messages = "message startup\nmessage user0\nmessage user1\nmessage timer\nmessage pulse\n";

// Extra lines such as "int i local\n" go behind the messages, which works because the list above
// ends with a line break.
std::string with_messages(std::string const& more = "") {
    return messages + more;
}

// (step, integer) of every record.
std::vector<std::pair<int, int>> timeline(script_world const& w) {
    std::vector<std::pair<int, int>> seen;
    for (auto const& r : w.recorded) {
        seen.emplace_back(r.step, static_cast<int>(r.value));
    }
    return seen;
}

using events = std::vector<std::pair<int, int>>;

using presenter_type = scripts::script_presenter;

// The pending event timers of every instance, checked against the pool and
// the slot sets that index it.
std::vector<std::size_t> pending_timers(script_world const& w) {
    std::size_t in_pool = 0;
    for (auto const& element : w.model.timers) {
        (void)element;
        ++in_pool;
    }
    EXPECT_EQ(in_pool, w.model.timer_slots.size());
    std::vector<std::size_t> counts;
    std::size_t total = 0;
    for (std::size_t i = 0; i < w.model.instances.size(); ++i) {
        auto const& slots = w.model.instances[i].second.event_timers;
        for (int const slot : slots) {
            EXPECT_TRUE(w.model.timer_slots.contains(slot));
            // A slot names a single owner, so two instances cannot both pass this check for the
            // same slot.
            EXPECT_EQ(w.model.timers.get_pool_object(slot).get_value().instance, static_cast<int>(i));
        }
        counts.push_back(slots.size());
        total += slots.size();
    }
    // With ownership checked above, equal sums mean that no timer in the pool is missing from its
    // instance's set.
    EXPECT_EQ(total, in_pool);
    return counts;
}

// Formats the reports as "[stage] reason" in the order they were made, and expects none of them to
// be worse than a warning.
std::vector<std::string> warnings(script_world const& w) {
    std::vector<std::string> texts;
    for (auto const& e : w.report.get_errors()) {
        EXPECT_EQ(e.level, tolm::diagnostics::error_level::warning);
        texts.push_back("[" + e.stage + "] " + e.reason);
    }
    return texts;
}

} // namespace

TEST(countdowns, a_timer_of_one_second_fires_once_on_the_63rd_step) {
    script_world w;
    script const& s = w.compile("user0: settimer(1.0); return;\n"
                                "user1: settimer(0); return;\n"
                                "timer: record(getsenderid()); record(getsenderref()); return;",
                                with_messages());
    int const i = w.add_instance(s);
    int const never = w.add_instance(s);
    w.send(i, message_id::user0);
    w.send(never, message_id::user1);
    w.step(200);
    // 1.0 s / 16 ms is 62.5, so the countdown runs out on step 63. Both records come from a single
    // firing; a plain timer has -1 as sender id and sender ref. The 200 steps cover more than
    // three such intervals, and settimer(0) on an idle instance starts nothing.
    EXPECT_EQ(timeline(w), (events{{63, -1}, {63, -1}}));
}

TEST(countdowns, settimer_zero_cancels_a_pending_timer) {
    script_world w;
    script const& s = w.compile("user0: settimer(0.5); return;\n"
                                "user1: settimer(0); return;\n"
                                "timer: record(1); return;",
                                with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(10);
    // The timer would have been due on step 32, well within the steps that follow.
    w.send(i, message_id::user1);
    w.step(100);
    EXPECT_TRUE(w.recorded.empty());
}

TEST(countdowns, a_pulse_of_half_a_second_comes_every_32nd_step) {
    script_world w;
    script const& s = w.compile("user0: setpulse(0.5); return;\n"
                                "user1: setpulse(-1); return;\n"
                                "pulse: record(getsenderid()); return;",
                                with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(100);
    w.send(i, message_id::user1);
    w.step(100);
    // 0.5 s is 31.25 steps, rounded up to 32. The countdown restarts in full at each pulse: if the
    // overshoot were carried over, the third pulse would come on step 94 instead of 96. The
    // negative interval stops it before step 128.
    EXPECT_EQ(timeline(w), (events{{32, -1}, {64, -1}, {96, -1}}));
}

TEST(countdowns, a_handler_sets_the_timer_of_its_own_instance_whatever_the_message) {
    script_world w;
    script const& s = w.compile("user0: settimer(0.02); return;\n"
                                "timer: record(getselfcog()); return;",
                                with_messages());
    w.add_instance(s);
    w.add_instance(s);
    w.add_instance(s);
    w.send(2, message_id::user0);
    w.step(5);
    // The first number is the step, since 0.02 s needs two, and the second the instance. Three
    // instances share the script, so a timer set on the wrong one would record 0 or 1.
    EXPECT_EQ(timeline(w), (events{{2, 2}}));
}

TEST(countdowns, an_event_timer_carries_its_id_and_parameters) {
    script_world w;
    script const& s =
        w.compile("user0: settimerex(0.1, 7, 11, 12.5); return;\n"
                  "timer: record(getsenderid()); record(getsenderref()); record(getsendertype());"
                  " record(getsourceref()); record(getparam(0)); record(getparam(1));"
                  " record(getparam(2)); record(getparam(3)); return;",
                  with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(20);
    // The 7 in front of each pair is the step (0.1 s is 6.25 steps), the 7 in the first value is
    // the timer's id. The last two arguments arrive as parameters 0 and 1, with 12.5 cut to 12 by
    // timeline(); the other parameters and the source read 0.
    EXPECT_EQ(timeline(w), (events{{7, 7}, {7, 0}, {7, 0}, {7, 0}, {7, 11}, {7, 12}, {7, 0}, {7, 0}}));
    // A fired event timer leaves the pool.
    EXPECT_EQ(w.model.timers.begin(), w.model.timers.end());
}

TEST(countdowns, killtimerex_removes_only_the_first_timer_of_the_id) {
    script_world w;
    script const& s = w.compile("user0: settimerex(0.05, 1, 100, 0); settimerex(0.05, 1, 200, 0);"
                                " settimerex(0.05, 2, 300, 0); killtimerex(1); return;\n"
                                "user1: killtimerex(2); return;\n"
                                "timer: record(getparam(0)); return;",
                                with_messages());
    int const i = w.add_instance(s);
    int const other = w.add_instance(s);
    w.send(i, message_id::user0);
    // Another instance's kill does not reach this instance's timers.
    w.send(other, message_id::user1);
    w.step(10);
    // The kill took the timer set first, the one with 100. Its twin with the same id and the timer
    // with id 2 both fire on step 4.
    EXPECT_EQ(timeline(w), (events{{4, 200}, {4, 300}}));
}

TEST(countdowns, a_timer_handler_that_kills_itself_and_sets_another_keeps_the_new_one) {
    script_world w;
    script const& s = w.compile("user0: settimerex(0.05, 1, 0, 0); return;\n"
                                "timer: record(getsenderid());"
                                " if (getsenderid() == 1) { killtimerex(1); settimerex(0.05, 2, 0, 0); }"
                                " return;",
                                with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(20);
    // The new timer took the freed slot; it survives its predecessor's end.
    EXPECT_EQ(timeline(w), (events{{4, 1}, {8, 2}}));
    EXPECT_EQ(w.model.timers.begin(), w.model.timers.end());
}

TEST(countdowns, an_event_timer_whose_handler_throws_fires_once) {
    script_world w;
    script const& s = w.compile("user0: settimerex(0.05, 1, 0, 0); return;\n"
                                "timer: record(getsenderid()); fail(); return;",
                                with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(3);
    EXPECT_THROW(w.step(), script_world::failure);
    // The timer must be gone although its handler never returned normally; otherwise it would fire
    // and throw again in the steps below.
    EXPECT_EQ(w.model.timers.begin(), w.model.timers.end());
    w.step(10);
    EXPECT_EQ(timeline(w), (events{{4, 1}}));
}

TEST(countdowns, a_timer_set_during_the_pass_in_a_later_slot_counts_down_in_the_same_pass) {
    script_world w;
    script const& s = w.compile("user0: settimerex(0.05, 1, 0, 0); return;\n"
                                "timer: record(getsenderid());"
                                " if (getsenderid() == 1) settimerex(0.01, 2, 0, 0);"
                                " return;",
                                with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(10);
    // The first timer still holds its slot while its handler runs, so the new one lands behind it
    // and the same pass reaches it. Its 0.01 s is less than one step, which makes it fire on step
    // 4 too.
    EXPECT_EQ(timeline(w), (events{{4, 1}, {4, 2}}));
}

TEST(countdowns, each_step_runs_timers_pulses_sleepers_then_event_timers) {
    script_world w;
    // Plain and event timers send the same message; the sender id tells them apart, -1 for the
    // plain one and 5 for the event timer here.
    script const& s = w.compile("user0: settimer(0.01); setpulse(0.01); settimerex(0.01, 5, 0, 0);"
                                " record(1); sleep(0); record(2); return;\n"
                                "timer: if (getsenderid() == -1) record(10); else record(30); return;\n"
                                "pulse: record(20); setpulse(0); return;",
                                with_messages());
    int const i = w.add_instance(s);
    w.send(i, message_id::user0);
    w.step(3);
    // Everything is due on step 1, so the order of the records is the order of the passes: timer
    // 10, pulse 20, sleeper 2, event timer 30. Even sleep(0) gives up the rest of step 0. Nothing
    // comes later, as the pulse switches itself off.
    EXPECT_EQ(timeline(w), (events{{0, 1}, {1, 10}, {1, 20}, {1, 2}, {1, 30}}));
}

TEST(countdowns, sleepers_waking_in_one_step_resume_last_slot_first) {
    script_world w;
    script const& s = w.compile("user0: sleep(0.05); record(getselfcog()); return;", with_messages());
    for (int n = 0; n < 3; ++n) {
        w.add_instance(s);
    }
    for (int n = 0; n < 3; ++n) {
        w.send(n, message_id::user0);
    }
    EXPECT_TRUE(w.recorded.empty());
    w.step(5);
    // The sends put instances 0, 1 and 2 to sleep in that order, and the wake-up runs backwards
    // through them.
    EXPECT_EQ(timeline(w), (events{{4, 2}, {4, 1}, {4, 0}}));
    EXPECT_TRUE(w.model.call_stack.empty());
}

TEST(countdowns, a_resumed_handler_sees_the_message_that_started_it_and_keeps_looping) {
    script_world w;
    script const& s = w.compile("user0: for (i = 0; i < 4; i = i + 1) {"
                                " record(getparam(0) + i); record(getsenderref()); sleep(0.1); }"
                                " return;",
                                with_messages("int i local\n"));
    int const n = w.add_instance(s);
    // Sent through the presenter to set the sender ref, 42, and the first parameter, 70, which the
    // handler must still see after each sleep.
    w.presenter.send_message(n, message_id::user0, -1, 42, tolm::flags::message_type::thing, -1,
                             tolm::flags::message_type::none, value(70), value(0), value(0), value(0));
    w.step(40);
    // 0.1 s is seven steps of 16 ms.
    EXPECT_EQ(timeline(w),
              (events{{0, 70}, {0, 42}, {7, 71}, {7, 42}, {14, 72}, {14, 42}, {21, 73}, {21, 42}}));
}

TEST(countdowns, sleep_in_a_handler_reached_by_a_message_ends_the_sender_too) {
    script_world w;
    script const& a = w.compile("user0: x = 1 + sendmessageex(1, user1, 0, 0, 0, 0); record(99); return;",
                                with_messages("int x local\n"));
    script const& b = w.compile("user1: record(5); sleep(0.02); record(6); return;", with_messages());
    w.add_instance(a);
    w.add_instance(b);
    // The handler in the second instance sleeps while the first one is still adding 1 to its
    // result.
    w.send(0, message_id::user0);
    // The sender stopped inside its expression; nothing of it is left.
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
    EXPECT_TRUE(w.model.call_stack.empty());
    // The assignment never took place, and neither did record(99), which is missing from the
    // timeline below.
    EXPECT_EQ(static_cast<int>(w.get(0, "x")), 0);
    w.step(5);
    // The receiver does resume: 0.02 s is two steps, so its 6 follows on step 2.
    EXPECT_EQ(timeline(w), (events{{0, 5}, {2, 6}}));
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
}

TEST(countdowns, many_steps_of_mixed_countdowns_keep_their_order_and_balance) {
    script_world w;
    script const& s = w.compile("startup: setpulse(0.1); return;\n"
                                "pulse: n = n + 1; record(100 + n); if (n == 3) settimer(0.05);"
                                " if (n == 5) setpulse(0); return;\n"
                                "timer: if (getsenderid() == -1) { record(200); settimerex(0.02, 9, 0, 0);"
                                " sleep(0.03); record(300); } else record(400); return;",
                                with_messages("int n local\n"));
    int const i = w.add_instance(s);
    w.send(i, message_id::startup);
    // Step 21 does not count for the timer set by the third pulse, because pulses run after the
    // timers. Its four steps are therefore 22 to 25.
    w.step(100);
    // Pulses every seven steps until the fifth; the timer set by the third
    // fires four steps later. Its sleeper and its event timer, both counted
    // down once in that same step, come due on the next one: the sleeper
    // first.
    EXPECT_EQ(
        timeline(w),
        (events{{7, 101}, {14, 102}, {21, 103}, {25, 200}, {26, 300}, {26, 400}, {28, 104}, {35, 105}}));
    EXPECT_EQ(w.presenter.get_virtual_machine().stack_size(), 0u);
    EXPECT_TRUE(w.model.call_stack.empty());
    EXPECT_EQ(w.model.sleepers.begin(), w.model.sleepers.end());
    EXPECT_EQ(w.model.timers.begin(), w.model.timers.end());
}

TEST(countdowns, a_timer_handler_that_arms_two_timers_stops_at_the_limit_and_the_level_goes_on) {
    constexpr std::size_t limit = presenter_type::max_event_timers_per_instance;
    script_world w;
    // Each firing asks for two successors, so without a limit the number of timers would double
    // with each generation.
    script const& doubling = w.compile("user0: settimerex(0.02, 1, 0, 0); return;\n"
                                       "timer: settimerex(0.02, 1, 0, 0); settimerex(0.02, 2, 0, 0); return;",
                                       with_messages());
    script const& steady = w.compile("user0: settimer(0.2); return;\n"
                                     "timer: record(getselfcog()); settimer(0.2); return;",
                                     with_messages());
    int const d = w.add_instance(doubling);
    // Bystander with a plain timer that rearms itself; it shows whether the flood in the other
    // instance disturbs the rest of the level.
    int const s = w.add_instance(steady);
    w.send(d, message_id::user0);
    w.send(s, message_id::user0);

    // Every step fires at most the timers the pool can hold: the work does
    // not grow with the firings.
    for (int n = 0; n < 16; ++n) {
        std::uint64_t const before = w.presenter.get_outermost_runs();
        w.step();
        // At most limit event timers of the first instance plus the one plain timer of the second.
        // Timers set during a pass can fire in it, so this bound also keeps such chains in check.
        EXPECT_LE(w.presenter.get_outermost_runs() - before, limit + 1) << "step " << w.steps;
    }
    auto const counts = pending_timers(w);
    EXPECT_LE(counts[0], limit);
    // One place may be left empty by a timer that fired at the end without a successor.
    EXPECT_GE(counts[0], limit - 1);
    EXPECT_EQ(counts[1], 0u);
    // Many requests are refused, but they are reported once. The text holds the limit as a
    // literal, so a changed constant needs a new text here.
    EXPECT_EQ(warnings(w), std::vector<std::string>{"[script_presenter::set_timer_ex] cog 0 holds 1024 event "
                                                    "timers; its further timers are ignored"});
    // The other instance's timer kept its pace: steps 13 and 26.
    w.step(10);
    EXPECT_EQ(timeline(w), (events{{13, 1}, {26, 1}}));
    EXPECT_EQ(w.report.get_errors().size(), 1u);
}

TEST(countdowns, event_timers_are_bounded_per_instance_and_in_all) {
    constexpr std::size_t per_instance = presenter_type::max_event_timers_per_instance;
    constexpr std::size_t in_all = presenter_type::max_event_timers;
    // The test needs in_all to be a multiple of per_instance: 16384 / 1024 gives 16 cogs that fill
    // the level exactly.
    constexpr std::size_t filled = in_all / per_instance;
    script_world w;
    script const& s =
        w.compile("user0: for (i = 0; i < getparam(0); i = i + 1) settimerex(0.05, i, i, 0); return;\n"
                  "user1: killtimerex(getparam(0)); return;\n"
                  "timer: record(getparam(0)); return;",
                  with_messages("int i local\n"));
    // Runs to filled inclusive, which makes 17 cogs: 0 to 15 fill the level and cog 16 finds it
    // full.
    for (std::size_t i = 0; i <= filled; ++i) {
        w.add_instance(s);
    }
    // Makes a cog request count timers with the ids 0 to count - 1, all 0.05 s long.
    auto const set_timers = [&](int cog, int count) { w.send(cog, message_id::user0, value(count)); };

    // One over the limit: the last request does nothing.
    set_timers(0, static_cast<int>(per_instance) + 1);
    EXPECT_EQ(pending_timers(w)[0], per_instance);
    // A kill frees room again.
    w.send(0, message_id::user1, value(5));
    set_timers(0, 1);
    EXPECT_EQ(pending_timers(w)[0], per_instance);
    for (std::size_t i = 1; i < filled; ++i) {
        set_timers(static_cast<int>(i), static_cast<int>(per_instance));
    }
    // The level is full: a cog below its own limit is refused too.
    set_timers(static_cast<int>(filled), 3);
    auto const counts = pending_timers(w);
    EXPECT_EQ(counts[filled], 0u);
    EXPECT_EQ(w.model.timer_slots.size(), in_all);
    // Two warnings for four refusals: one for cog 0 at its own limit, one for the three requests
    // of cog 16.
    EXPECT_EQ(warnings(w), (std::vector<std::string>{
                               "[script_presenter::set_timer_ex] cog 0 holds 1024 event timers; its further "
                               "timers are ignored",
                               "[script_presenter::set_timer_ex] the level holds 16384 event timers; further "
                               "timers of cog 16 are ignored",
                           }));

    // Fired timers free their places; a cog reported once is not reported
    // again.
    w.step(4);
    EXPECT_EQ(w.recorded.size(), in_all);
    EXPECT_TRUE(w.model.timer_slots.empty());
    set_timers(0, static_cast<int>(per_instance) + 2);
    set_timers(static_cast<int>(filled), 2);
    EXPECT_EQ(pending_timers(w)[0], per_instance);
    EXPECT_EQ(pending_timers(w)[filled], 2u);
    // Cog 0 went over its limit by two once more, but the count of reports stays at two.
    EXPECT_EQ(w.report.get_errors().size(), 2u);
}
