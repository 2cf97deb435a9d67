/*
 * Runs short hand-assembled programs on the virtual machine and checks what they leave in the
 * heap, on the stack and in the arguments the verbs recorded. A test builds code with the
 * assembler and passes it to the fixture's run, which executes it over the fixture's heap and verb
 * table with the machine itself as system pointer. Verbs lead back into the test: they append to
 * the recorded list or call an action the test sets, which may start a nested execution on the
 * same machine. Two tests decode a program first and execute it directly.
 */
#include "assembler.hpp"

#include "../scripts/script_world.hpp"
#include "cog/verbs/exception.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/exception.hpp"
#include "cog/vm/machine_exceptions.hpp"
#include "cog/vm/program.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::assembler;
using tolm::cog::testing::image;
using vm::opcode;
using vm::type;
using vm::value;
using vec3 = tolm::math::vector<3u, float>;

namespace {

// A machine with a few verbs: "record"(value) keeps its argument, "stop"
// stops the machine (the system pointer is the machine), "three"(a, b, c)
// records its arguments in order, "nothing" returns void, "fail" throws,
// "again" runs the test's nested action.
struct machine_fixture {
    // Ids follow the order of registration, so this order must match the constants below. The
    // lambdas capture this, so a fixture must not be copied or moved once built.
    machine_fixture() {
        verbs.add_verb<void, 1>("record", [this](value v) { recorded.push_back(v); });
        verbs.add_verb<void, 0, vm::virtual_machine>("stop", [](vm::virtual_machine& m) { m.stop(); });
        verbs.add_verb<void, 3>("three", [this](int a, int b, int c) {
            recorded.push_back(value(a));
            recorded.push_back(value(b));
            recorded.push_back(value(c));
        });
        verbs.add_verb<void, 0>("nothing", [] {});
        verbs.add_verb<void, 0>("fail", [] { throw failure(); });
        verbs.add_verb<void, 0>("again", [this] { again(); });
    }

    struct failure {};

    void run(assembler const& code, std::uint32_t address = 0) {
        machine.execute(heap, code.code, address, verbs, &machine);
    }

    static constexpr std::uint32_t record = 0;
    static constexpr std::uint32_t stop = 1;
    static constexpr std::uint32_t three = 2;
    static constexpr std::uint32_t nothing = 3;
    static constexpr std::uint32_t fail = 4;
    static constexpr std::uint32_t again_verb = 5;

    verbs::verb_table verbs;
    vm::virtual_machine machine;
    // Eight slots, 0 to 7, so index 8 is the first one the machine has to refuse.
    std::vector<value> heap = std::vector<value>(8, value(0));
    std::vector<value> recorded;
    std::function<void()> again = [] {};
};

// Rethrows to let the catch clause test the type, so a class derived from E matches too. The
// pointer must not be null, since rethrowing a null exception_ptr is undefined; callers assert
// that first.
template <typename E>
bool holds(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (E const&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TEST(virtual_machine, a_ret_at_the_start_returns_at_once) {
    machine_fixture f;
    assembler a;
    a.op(opcode::ret).constant(value(1)).op(opcode::store, 0).op(opcode::ret);
    f.run(a);
    EXPECT_EQ(static_cast<int>(f.heap[0]), 0);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, stack_and_heap_instructions_follow_the_table) {
    machine_fixture f;
    f.heap = {value(10), value(11), value(12), value(13), value(14), value(15), value(0), value(0)};
    assembler a;
    a.constant(value(5)).op(opcode::copy).op(opcode::store, 6).op(opcode::store, 7); // 6 = 7 = 5
    // The subscript on the stack is cut to an integer, 2.7 to 2, and added to the operand: slot 1
    // + 2 = 3 holds 13.
    a.constant(value(2.7f)).op(opcode::loadi, 1).op(opcode::store, 0);               // 0 = slot 1 + 2
    // storei takes the subscript from the top and the value from beneath it, so the value is
    // pushed first.
    a.constant(value(-3)).constant(value(4)).op(opcode::storei, 1);                  // slot 1 + 4 = -3
    a.op(opcode::load, 2).op(opcode::neg).op(opcode::store, 2);                      // 2 = -12
    a.op(opcode::load, 3).op(opcode::lnot).op(opcode::store, 3);                     // 3 = false
    a.op(opcode::ret);
    f.run(a);
    EXPECT_EQ(image(f.heap[6]), "1:5");
    EXPECT_EQ(image(f.heap[7]), "1:5");
    EXPECT_EQ(image(f.heap[0]), "1:13");
    EXPECT_EQ(image(f.heap[5]), "1:-3");
    EXPECT_EQ(image(f.heap[2]), "1:-12");
    EXPECT_EQ(image(f.heap[3]), "3:false");
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, branches_take_the_truth_of_every_kind) {
    struct branch_case {
        value condition;
        bool truth;
    };
    branch_case const cases[] = {
        {value(), false},
        {value(0), false},
        {value(-2), true},
        {value(0.0f), false},
        {value(-0.0f), false},
        {value(std::nanf("")), true},
        {value(false), false},
        {value(true), true},
        {value(""), true},
        {value(vec3()), true},
        {value(vec3(1, 2, 3)), true},
    };
    for (auto const& c : cases) {
        // bt and bf run on the same condition, and exactly one of them may jump. Falling through
        // writes 1 and jumping writes 2; slot 0 starts at 0, so a run that reaches neither store
        // fails as well.
        for (opcode const branch : {opcode::bt, opcode::bf}) {
            machine_fixture f;
            assembler a;
            a.constant(c.condition);
            std::uint32_t const taken = a.forward(branch);
            a.constant(value(1)).op(opcode::store, 0).op(opcode::ret);
            a.patch(taken, a.here());
            a.constant(value(2)).op(opcode::store, 0).op(opcode::ret);
            f.run(a);
            bool const jumps = branch == opcode::bt ? c.truth : !c.truth;
            EXPECT_EQ(static_cast<int>(f.heap[0]), jumps ? 2 : 1) << image(c.condition);
            EXPECT_EQ(f.machine.stack_size(), 0u);
        }
    }
}

TEST(virtual_machine, jumps_and_subroutines_continue_where_the_table_says) {
    machine_fixture f;
    assembler a;
    std::uint32_t const over = a.forward(opcode::jmp);
    a.constant(value(99)).op(opcode::store, 0); // skipped
    a.patch(over, a.here());
    // jal runs the subroutine first, which records 2; its ret comes back to the instruction after
    // the jal, which records 1. The next ret has no caller left and ends the execution.
    std::uint32_t const sub = a.forward(opcode::jal);
    a.constant(value(1)).op(opcode::call, machine_fixture::record);
    a.op(opcode::ret);
    a.patch(sub, a.here());
    a.constant(value(2)).op(opcode::call, machine_fixture::record).op(opcode::ret);
    f.run(a);
    EXPECT_EQ(static_cast<int>(f.heap[0]), 0);
    ASSERT_EQ(f.recorded.size(), 2u);
    EXPECT_EQ(image(f.recorded[0]), "1:2");
    EXPECT_EQ(image(f.recorded[1]), "1:1");
}

TEST(virtual_machine, unknown_opcodes_and_nop_are_skipped) {
    machine_fixture f;
    assembler a;
    // Each unknown byte is skipped alone, with no operand taken, or the instructions after it
    // would be read from the wrong address. The 32 between the constant and the store must also
    // leave the pushed 7 in place.
    a.byte(40).op(opcode::nop).byte(255).constant(value(7)).byte(32).op(opcode::store, 0).op(opcode::ret);
    f.run(a);
    EXPECT_EQ(image(f.heap[0]), "1:7");
}

TEST(virtual_machine, call_records_the_resume_address_and_callv_does_not) {
    machine_fixture f;
    assembler a;
    a.op(opcode::call, machine_fixture::nothing);
    std::uint32_t const after_call = a.here();
    // Were callv to record an address too, it would replace after_call. The store takes the value
    // that callv pushed: with none it would underflow, and with two the stack would not be empty
    // at the end.
    a.op(opcode::callv, machine_fixture::nothing).op(opcode::store, 0).op(opcode::ret);
    f.heap[0] = value(5);
    f.run(a);
    EXPECT_EQ(f.machine.get_resume_address(), after_call);
    // callv of a void verb pushes exactly one void value.
    EXPECT_EQ(f.heap[0].get_type(), type::none);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, verbs_receive_their_arguments_first_to_last) {
    machine_fixture f;
    assembler a;
    // The last argument lies on top of the stack, so handing over arguments in the order they are
    // popped would give 3, 2, 1.
    a.constant(value(1)).constant(value(2)).constant(value(3)).op(opcode::call, machine_fixture::three);
    a.op(opcode::ret);
    f.run(a);
    ASSERT_EQ(f.recorded.size(), 3u);
    EXPECT_EQ(static_cast<int>(f.recorded[0]), 1);
    EXPECT_EQ(static_cast<int>(f.recorded[2]), 3);
}

TEST(virtual_machine, a_stop_in_a_subroutine_ends_both_levels_and_resumes_in_the_subroutine) {
    machine_fixture f;
    assembler a;
    std::uint32_t const sub = a.forward(opcode::jal);
    a.constant(value(1)).op(opcode::call, machine_fixture::record).op(opcode::ret);
    a.patch(sub, a.here());
    // Nothing after the stop runs: neither the subroutine's record of 2 nor the caller's record of
    // 1. The call has recorded the address behind it, and that is where the second run starts.
    a.op(opcode::call, machine_fixture::stop);
    a.constant(value(2)).op(opcode::call, machine_fixture::record).op(opcode::ret);
    f.run(a);
    EXPECT_TRUE(f.recorded.empty());
    EXPECT_FALSE(f.machine.is_running());

    // The subroutine's return point is not kept: the first ret ends.
    f.run(a, f.machine.get_resume_address());
    ASSERT_EQ(f.recorded.size(), 1u);
    EXPECT_EQ(static_cast<int>(f.recorded[0]), 2);
}

TEST(virtual_machine, a_stop_inside_an_expression_leaves_the_stack_as_it_found_it) {
    machine_fixture f;
    assembler a;
    // The stop ends the run with the operands 1 and 2 still pushed. They are dropped, and the add
    // and the store do not run, so slot 0 keeps its 0.
    a.constant(value(1)).constant(value(2)).op(opcode::callv, machine_fixture::stop).op(opcode::add);
    a.op(opcode::store, 0).op(opcode::ret);
    f.run(a);
    EXPECT_EQ(f.machine.stack_size(), 0u);
    EXPECT_EQ(static_cast<int>(f.heap[0]), 0);
}

TEST(virtual_machine, hostile_bytecode_ends_in_the_machine_exception_family) {
    auto const underflow = [](opcode o) { return [o](assembler& a) { a.op(o).op(opcode::ret); }; };
    auto const underflow_with = [](opcode o, std::uint32_t operand) {
        return [o, operand](assembler& a) { a.op(o, operand).op(opcode::ret); };
    };
    struct probe {
        char const* name;
        std::function<void(assembler&)> build;
        bool (*check)(std::exception_ptr);
    };
    auto const is_underflow = &holds<vm::stack_underflow_exception>;
    auto const is_heap = &holds<vm::heap_index_exception>;
    auto const is_overflow_of_code = &holds<vm::code_buffer_overflow_exception>;
    auto const is_nesting = &holds<vm::nesting_depth_exception>;
    auto const is_stack_overflow = &holds<vm::stack_overflow_exception>;
    // For loadi and storei the index is the operand plus the subscript, and the sum must not wrap:
    // 0xffffffff + 1 is 2^32, which in 32 bits would be slot 0, a valid one. The cut-off operands
    // end before their four-byte number or their value is complete.
    probe const probes[] = {
        {"copy on empty", underflow(opcode::copy), is_underflow},
        {"neg on empty", underflow(opcode::neg), is_underflow},
        {"lnot on empty", underflow(opcode::lnot), is_underflow},
        {"add on empty", underflow(opcode::add), is_underflow},
        {"cneq with one value", [](assembler& a) { a.constant(value(1)).op(opcode::cneq).op(opcode::ret); },
         is_underflow},
        {"store on empty", underflow_with(opcode::store, 0), is_underflow},
        {"storei with one value",
         [](assembler& a) { a.constant(value(0)).op(opcode::storei, 0).op(opcode::ret); }, is_underflow},
        {"loadi on empty", underflow_with(opcode::loadi, 0), is_underflow},
        {"bt on empty", underflow_with(opcode::bt, 0), is_underflow},
        {"bf on empty", underflow_with(opcode::bf, 0), is_underflow},
        {"verb short of arguments", underflow_with(opcode::call, machine_fixture::record), is_underflow},
        {"load beyond the heap", [](assembler& a) { a.op(opcode::load, 8).op(opcode::ret); }, is_heap},
        {"store beyond the heap",
         [](assembler& a) { a.constant(value(1)).op(opcode::store, 8).op(opcode::ret); }, is_heap},
        {"huge subscript",
         [](assembler& a) {
             a.constant(value(std::numeric_limits<int>::max())).op(opcode::loadi, 7).op(opcode::ret);
         },
         is_heap},
        {"negative subscript",
         [](assembler& a) { a.constant(value(1)).constant(value(-1)).op(opcode::storei, 0).op(opcode::ret); },
         is_heap},
        {"symbol index at 2^32 - 1 plus subscript",
         [](assembler& a) { a.constant(value(1)).op(opcode::loadi, 0xffffffffu).op(opcode::ret); }, is_heap},
        {"fused operands beyond the heap",
         [](assembler& a) {
             a.op(opcode::load, 0).op(opcode::load, 9).op(opcode::add).op(opcode::store, 1).op(opcode::ret);
         },
         is_heap},
        {"fused destination beyond the heap",
         [](assembler& a) {
             a.op(opcode::load, 0).op(opcode::load, 1).op(opcode::add).op(opcode::store, 100).op(opcode::ret);
         },
         is_heap},
        {"running off the end", [](assembler& a) { a.constant(value(1)).op(opcode::store, 0); },
         is_overflow_of_code},
        {"jump past the code", [](assembler& a) { a.op(opcode::jmp, 1000); }, is_overflow_of_code},
        {"jump to the last address", [](assembler& a) { a.op(opcode::jmp, 0xffffffffu); },
         is_overflow_of_code},
        {"u32 operand cut off", [](assembler& a) { a.byte(3).byte(0).byte(0); }, is_overflow_of_code},
        {"value operand cut off", [](assembler& a) { a.byte(2).byte(1).byte(0).byte(0).byte(0).byte(7); },
         is_overflow_of_code},
        {"runaway subroutine", [](assembler& a) { a.op(opcode::jal, 0); }, is_nesting},
        {"endless pushes",
         [](assembler& a) {
             // Each pass pushes one value and jumps back once, so the stack has to fill up before
             // the back-jump limit is reached for this exception to be the one thrown.
             a.constant(value(1));
             a.op(opcode::jmp, 0);
         },
         is_stack_overflow},
    };
    for (auto const& p : probes) {
        machine_fixture f;
        assembler a;
        p.build(a);
        std::exception_ptr caught;
        // Catching everything lets an exception of the wrong type fail the check under the probe's
        // name instead of ending the whole test.
        try {
            f.run(a);
        } catch (...) {
            caught = std::current_exception();
        }
        ASSERT_TRUE(caught) << p.name;
        EXPECT_TRUE(p.check(caught)) << p.name;
        EXPECT_EQ(f.machine.stack_size(), 0u) << p.name;

        // The machine stays usable.
        assembler fine;
        fine.constant(value(3)).op(opcode::store, 0).op(opcode::ret);
        f.run(fine);
        EXPECT_EQ(static_cast<int>(f.heap[0]), 3) << p.name;
    }
}

TEST(virtual_machine, every_machine_exception_derives_from_the_family) {
    // EXPECT_THROW catches by the named type, so it also accepts derived classes; that makes each
    // line a test of inheritance.
    EXPECT_THROW(throw vm::stack_underflow_exception(), vm::virtual_machine_exception);
    EXPECT_THROW(throw vm::stack_overflow_exception(), vm::virtual_machine_exception);
    EXPECT_THROW(throw vm::heap_index_exception(), vm::virtual_machine_exception);
    EXPECT_THROW(throw vm::nesting_depth_exception(), vm::virtual_machine_exception);
    EXPECT_THROW(throw vm::execution_limit_exception(), vm::virtual_machine_exception);
    EXPECT_THROW(throw vm::heap_index_exception(), tolm::exception);
}

TEST(virtual_machine, a_script_that_never_ends_is_stopped_by_the_back_jump_limit) {
    machine_fixture f;
    assembler a;
    // Each pass leaves the stack empty, so the stack limit cannot end this loop; only the count of
    // backward jumps can.
    a.constant(value(1)).op(opcode::store, 0);
    a.op(opcode::jmp, 0);
    EXPECT_THROW(f.run(a), vm::execution_limit_exception);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, an_exception_of_a_verb_passes_through_and_the_stack_is_restored) {
    machine_fixture f;
    assembler a;
    // failure is a plain struct outside the machine's exception family, so it has to arrive with
    // its own type. The pushed 1 and 2 are dropped on the way out.
    a.constant(value(1)).constant(value(2)).op(opcode::call, machine_fixture::fail).op(opcode::ret);
    EXPECT_THROW(f.run(a), machine_fixture::failure);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, executions_nested_through_verbs_stop_at_the_depth_limit) {
    machine_fixture f;
    assembler a;
    a.constant(value(1)).op(opcode::call, machine_fixture::again_verb).op(opcode::ret);
    int depth = 0;
    f.again = [&] {
        ++depth;
        f.run(a);
    };
    EXPECT_THROW(f.run(a), vm::nesting_depth_exception);
    // The outermost run counts as the first level. With a limit of 3, runs 1 to 3 would each call
    // the verb, making depth 3, and the fourth run would be refused.
    EXPECT_EQ(depth, static_cast<int>(vm::virtual_machine::max_execution_depth));
    EXPECT_EQ(f.machine.stack_size(), 0u);

    // Depth is counted again from the outermost execution.
    assembler b;
    b.op(opcode::call, machine_fixture::again_verb).op(opcode::ret);
    depth = 0;
    // Nests twice: depth 1 and 2 start another run, and at 3 the action returns. If the levels of
    // the run that threw were still counted, this one would be refused.
    f.again = [&] {
        if (++depth < 3) {
            f.run(b);
        }
    };
    f.run(b);
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, a_nested_execution_shares_the_stack_and_balances_it) {
    machine_fixture f;
    assembler inner;
    inner.constant(value(5)).op(opcode::call, machine_fixture::record).op(opcode::ret);
    assembler outer;
    // The 10 is pushed for the second verb and stays on the stack through the first. The inner run
    // may take only what it pushed, or record would not find the 10.
    outer.constant(value(10))
        .op(opcode::call, machine_fixture::again_verb)
        .op(opcode::call, machine_fixture::record);
    outer.op(opcode::ret);
    std::size_t seen_depth = 99;
    f.again = [&] {
        seen_depth = f.machine.stack_size();
        f.run(inner);
    };
    f.run(outer);
    EXPECT_EQ(seen_depth, 1u); // the outer handler's 10 waits beneath
    ASSERT_EQ(f.recorded.size(), 2u);
    EXPECT_EQ(static_cast<int>(f.recorded[0]), 5);
    EXPECT_EQ(static_cast<int>(f.recorded[1]), 10);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, a_jump_into_an_operand_runs_the_bytes_found_there) {
    // The payload of a vector constant holds "load 1; ret"; a jump to it
    // runs those bytes.
    machine_fixture f;
    assembler a;
    std::uint32_t const entry = a.forward(opcode::jmp);
    std::uint32_t const image_start = a.here();
    // The vector's three floats hold: load 1 (3, 1, 0, 0, 0), ret (13).
    float x, y;
    unsigned char const bytes[8] = {3, 1, 0, 0, 0, 13, 0, 0};
    std::memcpy(&x, bytes, 4);
    std::memcpy(&y, bytes + 4, 4);
    a.constant(value(vec3(x, y, 0.0f))).op(opcode::ret);
    // Skips the opcode byte and the four bytes of the value's kind, to land on the first byte of
    // the first float, the 3 of the load.
    a.patch(entry, image_start + 1 + 4);
    f.heap[1] = value(42);
    // The load pushes 42 and nothing takes it, so one value remains. A failed or stopped run
    // differs: its values are dropped.
    f.run(a);
    // The load ran and its ret ended the execution; a finished handler
    // leaves the stack as its code did.
    EXPECT_EQ(f.machine.stack_size(), 1u);
}

TEST(virtual_machine, decoding_reaches_every_root_and_only_what_they_reach) {
    assembler a;
    a.op(opcode::ret);
    std::uint32_t const handler = a.here();
    a.constant(value(1)).op(opcode::store, 0).op(opcode::ret);
    std::uint32_t const unreached = a.here();
    a.op(opcode::ret);
    // Address 0 reaches only its own ret, so handler is found only because it is a root. handler +
    // 1 lies within the constant's operand, where no instruction was decoded.
    std::array<std::uint32_t, 2> const roots{0, handler};
    vm::program const decoded(a.code, roots);
    EXPECT_NE(decoded.find(0), nullptr);
    EXPECT_NE(decoded.find(handler), nullptr);
    EXPECT_EQ(decoded.find(unreached), nullptr);
    EXPECT_EQ(decoded.find(handler + 1), nullptr);

    // The machine decodes an address that the roots miss when asked to run it.
    machine_fixture f;
    f.machine.execute(f.heap, decoded, unreached, f.verbs, &f.machine);
    f.machine.execute(f.heap, decoded, handler, f.verbs, &f.machine);
    EXPECT_EQ(static_cast<int>(f.heap[0]), 1);
}

TEST(virtual_machine, decoded_code_calls_the_verbs_of_the_table_it_runs_with) {
    assembler a;
    a.op(opcode::call, 0).op(opcode::ret);
    std::array<std::uint32_t, 1> const roots{0};
    vm::program const decoded(a.code, roots);
    std::string calls;
    // The verb is the first one added to its table and gets id 0, the id the program calls. The
    // lambda copies the name pointer but refers to calls, so calls must live as long as the verb
    // can run.
    auto const mark = [&calls](verbs::verb_table& table, char const* name) {
        table.add_verb<void, 0>("mark", [&calls, name] { calls += name; });
    };
    vm::virtual_machine machine;
    std::vector<value> heap(1, value(0));
    std::optional<verbs::verb_table> first;
    first.emplace();
    mark(*first, "a");
    verbs::verb_table second;
    mark(second, "b");
    machine.execute(heap, decoded, 0, *first, nullptr);
    machine.execute(heap, decoded, 0, second, nullptr);
    machine.execute(heap, decoded, 0, *first, nullptr);
    // A table made where a destroyed one lay is a table of its own.
    first.reset();
    // optional keeps its object in place, so the new table has the address of the old one. If
    // tables were told apart by address alone, the destroyed verb could be called instead of the
    // one that adds c.
    first.emplace();
    mark(*first, "c");
    machine.execute(heap, decoded, 0, *first, nullptr);
    EXPECT_EQ(calls, "abac");

    // An id that names no verb is refused each time it runs.
    verbs::verb_table const empty;
    // The second run must fail like the first: a refused id may not be remembered as settled.
    EXPECT_THROW(machine.execute(heap, decoded, 0, empty, nullptr), verbs::undefined_verb_exception);
    EXPECT_THROW(machine.execute(heap, decoded, 0, empty, nullptr), verbs::undefined_verb_exception);
    EXPECT_EQ(machine.stack_size(), 0u);
}

// A counting loop: slot 0 counts from 0 by one while it compares with slot
// 1 (or the constant), and slot 2 counts the passes. The step and the
// condition run as one step where the dispatch has such steps.
TEST(virtual_machine, a_counting_loop_runs_as_its_steps_would) {
    struct loop_case {
        char const* name;
        opcode comparison;
        bool constant_bound;
        opcode branch;
        int bound;
        int passes;
    };
    // The body runs before the first test. With i < 5, i is 1 to 4 when the branch goes back and 5
    // when it does not, which makes 5 passes; i <= 5 needs one more. bf goes back while the
    // comparison is false, so i > 2 ends at i = 3 after 3 passes.
    loop_case const cases[] = {
        {"i < n, bt", opcode::clt, false, opcode::bt, 5, 5},
        {"i <= n, bt", opcode::cleq, false, opcode::bt, 5, 6},
        {"i != k, bt", opcode::cneq, true, opcode::bt, 3, 3},
        {"i >= n, bf", opcode::cgeq, false, opcode::bf, 4, 4},
        {"i > k, bf", opcode::cgt, true, opcode::bf, 2, 3},
        {"i == n, bf", opcode::ceq, false, opcode::bf, 7, 7},
    };
    for (auto const& c : cases) {
        machine_fixture f;
        assembler a;
        a.constant(value(0)).op(opcode::store, 0).constant(value(0)).op(opcode::store, 2);
        std::uint32_t const body = a.here();
        a.op(opcode::load, 2).constant(value(1)).op(opcode::add).op(opcode::store, 2);
        a.op(opcode::load, 0).constant(value(1)).op(opcode::add).op(opcode::store, 0);
        a.op(opcode::load, 0);
        if (c.constant_bound) {
            a.constant(value(c.bound));
        } else {
            a.op(opcode::load, 1);
        }
        a.op(c.comparison).op(c.branch, body).op(opcode::ret);
        f.heap[1] = value(c.bound);
        f.run(a);
        EXPECT_EQ(static_cast<int>(f.heap[2]), c.passes) << c.name;
        EXPECT_EQ(f.machine.stack_size(), 0u) << c.name;
    }

    // Floats count by the same steps; a bound beyond the heap is refused;
    // the backward jumps of the loop count toward the limit.
    machine_fixture f;
    auto const loop_over = [](std::uint32_t bound_slot) {
        assembler a;
        a.constant(value(0.0f)).op(opcode::store, 0);
        std::uint32_t const body = a.here();
        // 0.5 is exact in binary, so the sums carry no rounding: 0.5, 1.0, 1.5, 2.0, and with a
        // bound of 2.0 the loop ends on exactly 2.0.
        a.op(opcode::load, 0).constant(value(0.5f)).op(opcode::add).op(opcode::store, 0);
        a.op(opcode::load, 0).op(opcode::load, bound_slot).op(opcode::clt).op(opcode::bt, body);
        a.op(opcode::ret);
        return a;
    };
    f.heap[1] = value(2.0f);
    f.run(loop_over(1));
    EXPECT_EQ(static_cast<float>(f.heap[0]), 2.0f);
    EXPECT_THROW(f.run(loop_over(8)), vm::heap_index_exception);
    // This bound is never reached: from 8388608 on, adding 0.5 to a float rounds back to the same
    // number. The limit has to end the loop.
    f.heap[1] = value(1.0e9f);
    EXPECT_THROW(f.run(loop_over(1)), vm::execution_limit_exception);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}

TEST(virtual_machine, a_heap_that_a_verb_shrinks_is_checked_again) {
    machine_fixture f;
    // Slot 5 exists when the run starts and is gone after this verb, so a range check done only
    // once, before the call, would let the load through. Slots 0 and 1 remain, so the load of 5 is
    // the only access that can fail.
    f.again = [&f] { f.heap.resize(2); };
    assembler a;
    a.op(opcode::call, machine_fixture::again_verb);
    a.op(opcode::load, 0).op(opcode::load, 5).op(opcode::add).op(opcode::store, 1).op(opcode::ret);
    EXPECT_THROW(f.run(a), vm::heap_index_exception);
    EXPECT_EQ(f.machine.stack_size(), 0u);
}
