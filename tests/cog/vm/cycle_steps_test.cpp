// A loop whose body is one arithmetic step runs body and loop step as one
// cycle step where the dispatch has such steps. Each loop here runs twice:
// as written, and with a forward jump between body and loop step, which
// keeps them apart and counts toward no limit. Both must leave the same
// heap, stack and exception.
#include "assembler.hpp"

#include "../scripts/script_world.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/machine_exceptions.hpp"
#include "cog/vm/program.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::assembler;
using tolm::cog::testing::image;
using vm::opcode;
using vm::value;
using vec3 = tolm::math::vector<3u, float>;

namespace {

// An operand of the body: a heap slot or a constant.
struct operand {
    bool is_slot;
    std::uint32_t slot;
    value constant;
};

operand at(std::uint32_t slot) {
    return {true, slot, value()};
}

operand k(value v) {
    return {false, 0, v};
}

void emit(assembler& a, operand const& o) {
    if (o.is_slot) {
        a.op(opcode::load, o.slot);
    } else {
        a.constant(o.constant);
    }
}

// destination = left op right, or with a second operator,
// destination = (left op right) second last.
struct body {
    char const* name;
    operand left;
    opcode op;
    operand right;
    opcode second; // nop for none
    operand last;
    std::uint32_t destination;
};

// The loop step: counter = source +/- by; then counter compared with the
// bound, branching back to the body on bt or bf.
struct loop {
    char const* name;
    std::uint32_t source;
    opcode step; // add or sub
    value by;
    opcode comparison;
    operand bound;
    opcode branch;
};

constexpr std::uint32_t counter = 0;

// Heap: 0 the counter, 1 the bound, 2 to 5 the body's, 6 a vector.
std::vector<value> start_heap() {
    return {value(0), value(5), value(0), value(3), value(2.5f), value(-4), value(vec3(1.0f, 2.0f, 3.0f))};
}

// Appends the loop; returns the body's address.
std::uint32_t emit_loop(assembler& a, body const& b, loop const& l, bool apart) {
    std::uint32_t const top = a.here();
    emit(a, b.left);
    emit(a, b.right);
    a.op(b.op);
    if (b.second != opcode::nop) {
        emit(a, b.last);
        a.op(b.second);
    }
    a.op(opcode::store, b.destination);
    if (apart) {
        a.op(opcode::jmp, a.here() + 5);
    }
    a.op(opcode::load, l.source).constant(l.by).op(l.step).op(opcode::store, counter);
    a.op(opcode::load, counter);
    emit(a, l.bound);
    a.op(l.comparison).op(l.branch, top).op(opcode::ret);
    return top;
}

struct loop_program {
    assembler code;
    std::uint32_t body_at = 0;
};

loop_program program(body const& b, loop const& l, bool apart) {
    loop_program p;
    p.body_at = emit_loop(p.code, b, l, apart);
    return p;
}

struct outcome {
    std::vector<value> heap;
    std::string exception; // empty for none
    std::size_t stack = 0;
    bool cycle = false; // the body's step is a cycle step
};

outcome run(loop_program const& p, std::vector<value> heap) {
    std::uint32_t const roots[] = {0};
    vm::program const decoded(p.code.code, roots);
    outcome o;
    o.cycle = decoded.find(p.body_at)->handler >= vm::first_cycle_handler;
    verbs::verb_table no_verbs;
    vm::virtual_machine machine;
    try {
        machine.execute(heap, decoded, 0, no_verbs, nullptr);
    } catch (vm::virtual_machine_exception const& e) {
        o.exception = typeid(e).name();
    }
    o.heap = std::move(heap);
    o.stack = machine.stack_size();
    return o;
}

bool is_nan(value const& v) {
    return v.get_type() == vm::type::floating && std::isnan(static_cast<float>(v));
}

void expect_same(outcome const& got, outcome const& expected, std::string const& what) {
    EXPECT_EQ(got.exception, expected.exception) << what;
    EXPECT_EQ(got.stack, expected.stack) << what;
    ASSERT_EQ(got.heap.size(), expected.heap.size()) << what;
    for (std::size_t i = 0; i < got.heap.size(); ++i) {
        // Which of two NaN operands a float operation passes on is the
        // compiler's choice.
        if (is_nan(got.heap[i]) && is_nan(expected.heap[i])) {
            continue;
        }
        EXPECT_EQ(image(got.heap[i]), image(expected.heap[i])) << what << ", slot " << i;
    }
}

} // namespace

TEST(cycle_steps, a_loop_with_a_one_step_body_runs_as_its_steps_would) {
    float const nan = std::nanf("");
    int const most = std::numeric_limits<int>::max();
    body const bodies[] = {
        {"s += i", at(2), opcode::add, at(counter), opcode::nop, {}, 2},
        {"s = s * 0.5", at(4), opcode::mul, k(value(0.5f)), opcode::nop, {}, 4},
        {"s = 3 - i", k(value(3)), opcode::sub, at(counter), opcode::nop, {}, 2},
        {"s = s % 3, general", at(5), opcode::mod, at(3), opcode::nop, {}, 5},
        {"s = i < 3, boolean", at(counter), opcode::clt, at(3), opcode::nop, {}, 2},
        {"s = s + vector", at(6), opcode::add, at(4), opcode::nop, {}, 6},
        {"s = s + nan", at(4), opcode::add, k(value(nan)), opcode::nop, {}, 4},
        {"s = s + max wraps", at(2), opcode::add, k(value(most)), opcode::nop, {}, 2},
        {"i = i + 0.5, counter turns float", at(counter), opcode::add, k(value(0.5f)), opcode::nop, {}, counter},
        {"n = n - 1, bound shrinks", at(1), opcode::sub, k(value(1)), opcode::nop, {}, 1},
        {"n = i + 0.25, bound turns float", at(counter), opcode::add, k(value(0.25f)), opcode::nop, {}, 1},
        {"chain x = x * 0.5 + 1.0", at(4), opcode::mul, k(value(0.5f)), opcode::add, k(value(1.0f)), 4},
        {"chain s = i * i + s", at(counter), opcode::mul, at(counter), opcode::add, at(2), 2},
        {"chain s = 1 - i / x", k(value(1)), opcode::sub, at(counter), opcode::div, at(4), 5},
        {"chain s = s / 0 - 1, general", at(5), opcode::div, k(value(0)), opcode::sub, k(value(1)), 5},
        {"chain x = x * nan + x", at(4), opcode::mul, k(value(nan)), opcode::add, at(4), 4},
    };
    loop const loops[] = {
        {"i += 1 while i < n", counter, opcode::add, value(1), opcode::clt, at(1), opcode::bt},
        {"i -= 2 while i > -7", counter, opcode::sub, value(2), opcode::cgt, k(value(-7)), opcode::bt},
        {"i += 3 until i >= n", counter, opcode::add, value(3), opcode::cgeq, at(1), opcode::bf},
        {"i += 1 while i != 6", counter, opcode::add, value(1), opcode::cneq, k(value(6)), opcode::bt},
        {"i += 1 while i <= n", counter, opcode::add, value(1), opcode::cleq, at(1), opcode::bt},
        {"i -= -1 until i == 3", counter, opcode::sub, value(-1), opcode::ceq, k(value(3)), opcode::bf},
        {"i += 1 until i > 2", counter, opcode::add, value(1), opcode::cgt, k(value(2)), opcode::bf},
        {"i += 1 while i == i (bound is the counter) once", counter, opcode::add, value(1), opcode::cneq,
         at(counter), opcode::bt},
        {"i = s3 + 1 while i < 4 (another source)", 3, opcode::add, value(1), opcode::clt, k(value(4)),
         opcode::bt},
        {"i += 0.5 (a float step is no cycle)", counter, opcode::add, value(0.5f), opcode::clt, at(1),
         opcode::bt},
        {"bound beyond the heap", counter, opcode::add, value(1), opcode::clt, at(40), opcode::bt},
    };
    // Integers to start with, a boolean counter, a text bound.
    static char const text[] = "abc";
    std::vector<value> starts[] = {start_heap(), start_heap(), start_heap()};
    starts[1][counter] = value(false);
    starts[2][1] = value(text);
    for (auto const& b : bodies) {
        for (auto const& l : loops) {
            for (std::size_t s = 0; s < std::size(starts); ++s) {
                std::string const what = std::string(b.name) + " / " + l.name + " / start " + std::to_string(s);
                outcome const fused = run(program(b, l, false), starts[s]);
                outcome const apart = run(program(b, l, true), starts[s]);
                EXPECT_EQ(fused.cycle, l.by.get_type() == vm::type::integer) << what;
                EXPECT_FALSE(apart.cycle) << what;
                expect_same(fused, apart, what);
            }
        }
    }

    // A float counter counted by an integer, and a body slot beyond the heap.
    body const sum = bodies[0];
    loop const count = loops[0];
    std::vector<value> floating = start_heap();
    floating[counter] = value(0.5f);
    expect_same(run(program(sum, count, false), floating), run(program(sum, count, true), floating),
                "float counter");
    body beyond = sum;
    beyond.right = at(40);
    expect_same(run(program(beyond, count, false), start_heap()), run(program(beyond, count, true), start_heap()),
                "body beyond the heap");
    EXPECT_EQ(run(program(beyond, count, false), start_heap()).exception, typeid(vm::heap_index_exception).name());
}

// With the stack full a chain body's push is refused, as it would be alone.
TEST(cycle_steps, a_chain_body_with_the_stack_full_is_refused) {
    body const chain = {"chain", at(4), opcode::mul, k(value(0.5f)), opcode::add, k(value(1.0f)), 4};
    loop const count = {"count", counter, opcode::add, value(1), opcode::clt, at(1), opcode::bt};
    auto const full = [&](bool apart) {
        loop_program p;
        for (std::size_t i = 0; i < vm::virtual_machine::stack_capacity; ++i) {
            p.code.constant(value(1));
        }
        p.body_at = emit_loop(p.code, chain, count, apart);
        return p;
    };
    outcome const fused = run(full(false), start_heap());
    outcome const apart = run(full(true), start_heap());
    EXPECT_TRUE(fused.cycle);
    EXPECT_EQ(fused.exception, typeid(vm::stack_overflow_exception).name());
    expect_same(fused, apart, "full stack");
}

// The back jumps of a cycle count toward the limit one by one, and what is
// left of the budget goes on to the code after it.
TEST(cycle_steps, the_back_jumps_of_a_cycle_count_toward_the_limit) {
    constexpr auto limit = static_cast<int>(vm::virtual_machine::max_back_jumps);
    body const sum = {"s += i", at(2), opcode::add, at(counter), opcode::nop, {}, 2};
    loop const count = {"i < n", counter, opcode::add, value(1), opcode::clt, at(1), opcode::bt};
    // A loop of n passes takes n - 1 back jumps.
    for (int passes : {limit + 1, limit + 2}) {
        std::vector<value> heap = start_heap();
        heap[1] = value(passes);
        outcome const fused = run(program(sum, count, false), heap);
        outcome const apart = run(program(sum, count, true), heap);
        EXPECT_TRUE(fused.cycle);
        EXPECT_EQ(fused.exception.empty(), passes <= limit + 1) << passes;
        expect_same(fused, apart, "passes " + std::to_string(passes));
    }

    // Two cycles in a row share one budget: half of it each, then one more.
    for (int extra : {0, 1}) {
        auto const twice = [&](bool apart) {
            loop_program p;
            assembler& a = p.code;
            for (int pass = 0; pass < 2; ++pass) {
                a.constant(value(0)).op(opcode::store, counter);
                std::uint32_t const top = a.here();
                if (pass == 0) {
                    p.body_at = top;
                }
                a.op(opcode::load, 2).op(opcode::load, counter).op(opcode::add).op(opcode::store, 2);
                if (apart) {
                    a.op(opcode::jmp, a.here() + 5);
                }
                a.op(opcode::load, counter).constant(value(1)).op(opcode::add).op(opcode::store, counter);
                a.op(opcode::load, counter).constant(value(limit / 2 + 1 + pass * extra)).op(opcode::clt);
                a.op(opcode::bt, top);
            }
            a.op(opcode::ret);
            return p;
        };
        outcome const fused = run(twice(false), start_heap());
        outcome const apart = run(twice(true), start_heap());
        EXPECT_TRUE(fused.cycle);
        EXPECT_EQ(fused.exception.empty(), extra == 0) << extra;
        expect_same(fused, apart, "two cycles, extra " + std::to_string(extra));
    }
}
