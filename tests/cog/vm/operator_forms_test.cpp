// The machine decodes an operator together with the loads and constants
// that feed it and the store or branch that takes its result. Every such
// form must compute exactly what the value operators compute, for every
// pair of operand kinds.
#include "assembler.hpp"

#include "../scripts/script_world.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/machine_exceptions.hpp"
#include "cog/vm/program.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

using namespace tolm::cog;
using tolm::cog::testing::assembler;
using tolm::cog::testing::image;
using vm::opcode;
using vm::value;
using vec3 = tolm::math::vector<3u, float>;

namespace {

// The operand kinds with their awkward values: extreme integers, both zeros, infinity, NaN, an
// empty string. A position in this list is also a heap slot, because the first test copies the
// list to the start of its heap, and the chained test picks its subset by position, so an
// insertion in the middle changes what that test covers.
std::vector<value> const& operands() {
    static char const abc[] = "abc";
    static char const empty[] = "";
    static std::vector<value> const values = {
        value(),
        value(0),
        value(1),
        value(-1),
        value(3),
        value(-7),
        value(std::numeric_limits<int>::max()),
        value(std::numeric_limits<int>::min()),
        value(0.0f),
        value(-0.0f),
        value(2.5f),
        value(-2.5f),
        value(7.9f),
        value(1e30f),
        value(std::numeric_limits<float>::infinity()),
        value(std::nanf("")),
        value(true),
        value(false),
        value(empty),
        value(abc),
        value(vec3(0.0f, 0.0f, 0.0f)),
        value(vec3(1.0f, -2.0f, 3.5f)),
    };
    return values;
}

// Pairs an opcode with the reference it is judged by. A plain function pointer is enough because
// the lambdas capture nothing.
struct operator_case {
    opcode op;
    value (*apply)(value const&, value const&);
};

// The four arithmetic operators must stay in front: the chained test takes the first four entries
// as its set.
operator_case const operators[] = {
    {opcode::add, [](value const& l, value const& r) { return l + r; }},
    {opcode::sub, [](value const& l, value const& r) { return l - r; }},
    {opcode::mul, [](value const& l, value const& r) { return l * r; }},
    {opcode::div, [](value const& l, value const& r) { return l / r; }},
    {opcode::mod, [](value const& l, value const& r) { return l % r; }},
    {opcode::band, [](value const& l, value const& r) { return l & r; }},
    {opcode::bor, [](value const& l, value const& r) { return l | r; }},
    {opcode::bxor, [](value const& l, value const& r) { return l ^ r; }},
    {opcode::land, [](value const& l, value const& r) { return l && r; }},
    {opcode::lor, [](value const& l, value const& r) { return l || r; }},
    {opcode::cgt, [](value const& l, value const& r) { return l > r; }},
    {opcode::cgeq, [](value const& l, value const& r) { return l >= r; }},
    {opcode::clt, [](value const& l, value const& r) { return l < r; }},
    {opcode::cleq, [](value const& l, value const& r) { return l <= r; }},
    {opcode::ceq, [](value const& l, value const& r) { return l == r; }},
    {opcode::cneq, [](value const& l, value const& r) { return l != r; }},
};

// How the operands reach the operator: from slots, as constants, or from
// the stack (a nop after an instruction keeps it out of the operator's step).
enum class form { ss, sk, ks, xs, xk, xx };
// Where the result goes: pushed (and stored by a separate step), stored by
// the operator's step, or taken by a branch.
enum class destination { push, store, bt, bf };

// The first letter of a form tells where the left operand comes from, the second the right: s a
// slot, k a constant, x the stack. Since l and r serve both as slots and as positions in
// operands(), the heap must begin with a copy of that list. Whatever the form, the left operand
// ends up below the right one.
void emit_operands(assembler& a, form f, std::uint32_t l, std::uint32_t r) {
    auto const& v = operands();
    switch (f) {
    case form::ss:
        a.op(opcode::load, l).op(opcode::load, r);
        break;
    case form::sk:
        a.op(opcode::load, l).constant(v[r]);
        break;
    case form::ks:
        a.constant(v[l]).op(opcode::load, r);
        break;
    case form::xs:
        // The nop after the left load makes that load a step of its own, which pushes; only the
        // right load can still join the operator.
        a.op(opcode::load, l).op(opcode::nop).op(opcode::load, r);
        break;
    case form::xk:
        a.op(opcode::load, l).op(opcode::nop).constant(v[r]);
        break;
    case form::xx:
        // The second nop cuts off the right load too, so the operator finds both operands on the
        // stack.
        a.op(opcode::load, l).op(opcode::nop).op(opcode::load, r).op(opcode::nop);
        break;
    }
}

// Stores into the result slot the value for push and store, and the
// branch's decision (true when it jumps) for bt and bf.
void emit_destination(assembler& a, destination d, std::uint32_t result) {
    switch (d) {
    case destination::push:
        // Without this nop the store would be folded into the operator's step, and the push would
        // go untested.
        a.op(opcode::nop).op(opcode::store, result);
        break;
    case destination::store:
        a.op(opcode::store, result);
        break;
    case destination::bt:
    case destination::bf: {
        // The branch target lies past code not yet emitted, so it is patched afterwards. With the
        // branch at 0, the false path takes a 17-byte constant, a 5-byte store and a 5-byte jump,
        // so the branch is patched to 32 and the jump to 54.
        std::uint32_t const taken = a.forward(d == destination::bt ? opcode::bt : opcode::bf);
        a.constant(value(false)).op(opcode::store, result);
        // Skips the true path; falling into it would overwrite the false just stored.
        std::uint32_t const end = a.forward(opcode::jmp);
        a.patch(taken, a.here());
        a.constant(value(true)).op(opcode::store, result);
        a.patch(end, a.here());
        break;
    }
    }
}

char const* name(form f) {
    // Indexed by the enumerator's number, so the order must follow the enum.
    static char const* const names[] = {"ss", "sk", "ks", "xs", "xk", "xx"};
    return names[static_cast<int>(f)];
}

char const* name(destination d) {
    static char const* const names[] = {"push", "store", "bt", "bf"};
    return names[static_cast<int>(d)];
}

bool is_nan(value const& v) {
    // The kind is tested first, so a value of another kind is never converted to float.
    return v.get_type() == vm::type::floating && std::isnan(static_cast<float>(v));
}

} // namespace

// Each program covers all operand pairs for one operator, form and destination. The operands fill
// the first n = 22 heap slots and the 484 results follow, so the pair l = 2, r = 3 stores into
// slot 22 + 2 * 22 + 3 = 69.
TEST(operator_forms, every_form_and_destination_computes_the_value_operators_result) {
    auto const& v = operands();
    auto const n = static_cast<std::uint32_t>(v.size());
    verbs::verb_table no_verbs;
    vm::virtual_machine machine;

    for (auto const& o : operators) {
        for (form f : {form::ss, form::sk, form::ks, form::xs, form::xk, form::xx}) {
            for (destination d : {destination::push, destination::store, destination::bt, destination::bf}) {
                // One block per operand pair; slot n + pair takes the result.
                assembler a;
                std::vector<std::uint32_t> starts;
                for (std::uint32_t l = 0; l < n; ++l) {
                    for (std::uint32_t r = 0; r < n; ++r) {
                        starts.push_back(a.here());
                        emit_operands(a, f, l, r);
                        a.op(o.op);
                        emit_destination(a, d, n + l * n + r);
                    }
                }
                a.op(opcode::ret);

                std::vector<value> heap = v;
                // The filler makes a block that stored nothing show up as 12345 instead of a
                // plausible zero.
                heap.resize(n + n * n, value(12345));
                machine.execute(heap, a.code, 0, no_verbs, nullptr);
                // The blocks run one after another on one stack, so a single value left behind by
                // any of them shows here.
                ASSERT_EQ(machine.stack_size(), 0u);

                for (std::uint32_t l = 0; l < n; ++l) {
                    for (std::uint32_t r = 0; r < n; ++r) {
                        value expected = o.apply(v[l], v[r]);
                        // A branch leaves its decision in the slot, not the operator's result, so
                        // the expectation is reduced to a bool, and negated for bf because that
                        // jumps on false. For 3 > 1 the slot holds true after bt and false after
                        // bf.
                        if (d == destination::bt) {
                            expected = value(static_cast<bool>(expected));
                        } else if (d == destination::bf) {
                            expected = value(!static_cast<bool>(expected));
                        }
                        // Images are compared because the value's own == is one of the operators
                        // under test.
                        EXPECT_EQ(image(heap[n + l * n + r]), image(expected))
                            << image(v[l]) << " op " << static_cast<int>(o.op) << " " << image(v[r])
                            << " form " << name(f) << " to " << name(d);
                    }
                }
            }
        }
    }
}

// Results alone cannot show folding, since separate steps would compute the same, so this test
// looks at the decoded step itself. The code is only decoded, never executed, and therefore needs
// no heap.
TEST(operator_forms, the_decoder_folds_each_form_into_one_step) {
    struct expectation {
        form f;
        destination d;
        vm::step_kind kind;
        vm::operation operation;
    };
    expectation const cases[] = {
        {form::ss, destination::store, vm::step_kind::operate_ss, vm::operation::add_store},
        {form::sk, destination::push, vm::step_kind::operate_sk, vm::operation::add_push},
        {form::ks, destination::bt, vm::step_kind::operate_ks, vm::operation::add_bt},
        {form::xs, destination::bf, vm::step_kind::operate_xs, vm::operation::add_bf},
        {form::xk, destination::store, vm::step_kind::operate_xk, vm::operation::add_store},
        {form::xx, destination::push, vm::step_kind::operate_xx, vm::operation::add_push},
    };
    for (auto const& c : cases) {
        assembler a;
        emit_operands(a, c.f, 0, 1);
        std::uint32_t const at_operator = a.here();
        a.op(opcode::add);
        emit_destination(a, c.d, 2);
        a.op(opcode::ret);
        std::array<std::uint32_t, 1> const roots{0};
        vm::program const decoded(a.code, roots);
        // The operator's step starts at the first instruction that feeds it
        // directly: the stack forms start after "load 0; nop".
        std::uint32_t start = 0;
        if (c.f == form::xs || c.f == form::xk) {
            // A load takes 5 bytes and a nop 1, so the right operand's instruction starts at 6.
            start = 6;
        } else if (c.f == form::xx) {
            // Both loads are cut off by nops, so the step begins at the operator, address 12.
            start = at_operator;
        }
        // A folded step is found under its first instruction: for ss that is the load at 0, not
        // the add.
        vm::step const* const s = decoded.find(start);
        ASSERT_NE(s, nullptr) << name(c.f);
        EXPECT_EQ(s->kind, c.kind) << name(c.f) << " to " << name(c.d);
        EXPECT_EQ(s->operation, c.operation) << name(c.f) << " to " << name(c.d);
    }
}

// Two arithmetic steps where the second takes the first's pushed result run
// as one step; the value between them must be the value the first computes,
// for every kind of operand.
TEST(operator_forms, an_arithmetic_step_feeding_the_next_gives_what_the_two_give) {
    auto const& all = operands();
    // Twelve operands give 12 * 12 * 12 = 1728 triples per program; the full list would give
    // 10648, in each of 96 programs.
    std::vector<value> const v = {all[0],  all[1],  all[2],  all[5],  all[6],  all[8],
                                  all[10], all[13], all[15], all[16], all[19], all[21]};
    auto const n = static_cast<std::uint32_t>(v.size());
    verbs::verb_table no_verbs;
    vm::virtual_machine machine;
    // emit_operands will not do here, because it takes constants from the full list while the heap
    // holds the subset. Index 3 is -7 in v but -1 in operands().
    auto const emit_first = [&v](assembler& a, form f, std::uint32_t l, std::uint32_t r) {
        if (f == form::ss) {
            a.op(opcode::load, l).op(opcode::load, r);
        } else if (f == form::sk) {
            a.op(opcode::load, l).constant(v[r]);
        } else {
            a.constant(v[l]).op(opcode::load, r);
        }
    };
    for (auto const& first : std::span(operators, 4)) {
        for (auto const& second : std::span(operators, 4)) {
            for (form f : {form::ss, form::sk, form::ks}) {
                // The second operator's left operand is the first one's pushed result, so only the
                // forms with x on the left apply. No nop separates the two, which leaves the
                // decoder free to join them.
                for (form g : {form::xs, form::xk}) {
                    assembler a;
                    for (std::uint32_t l = 0; l < n; ++l) {
                        for (std::uint32_t r = 0; r < n; ++r) {
                            for (std::uint32_t m = 0; m < n; ++m) {
                                emit_first(a, f, l, r);
                                a.op(first.op);
                                if (g == form::xs) {
                                    a.op(opcode::load, m);
                                } else {
                                    a.constant(v[m]);
                                }
                                // Triples are numbered with m running fastest: l = 1, r = 2, m = 3
                                // gives slot 12 + (1 * 12 + 2) * 12 + 3 = 183.
                                a.op(second.op).op(opcode::store, n + (l * n + r) * n + m);
                            }
                        }
                    }
                    a.op(opcode::ret);
                    std::vector<value> heap = v;
                    heap.resize(n + n * n * n, value(12345));
                    machine.execute(heap, a.code, 0, no_verbs, nullptr);
                    ASSERT_EQ(machine.stack_size(), 0u);
                    for (std::uint32_t l = 0; l < n; ++l) {
                        for (std::uint32_t r = 0; r < n; ++r) {
                            for (std::uint32_t m = 0; m < n; ++m) {
                                // The reference keeps the complete value between the operators,
                                // kind included, which the joined step has to match.
                                value const expected = second.apply(first.apply(v[l], v[r]), v[m]);
                                value const& got = heap[n + (l * n + r) * n + m];
                                // Which of two NaN operands a float operation
                                // passes on is the compiler's choice.
                                if (is_nan(expected) && is_nan(got)) {
                                    continue;
                                }
                                ASSERT_EQ(image(got), image(expected))
                                    << "(" << image(v[l]) << " op " << static_cast<int>(first.op) << " "
                                    << image(v[r]) << ") op " << static_cast<int>(second.op) << " "
                                    << image(v[m]) << " forms " << name(f) << " " << name(g);
                            }
                        }
                    }
                }
            }
        }
    }

    // With the stack full the first step's push is refused, as it would be
    // alone; with a slot beyond the heap the step is refused too.
    assembler full;
    // Exactly stack_capacity constants fill the stack without exceeding it, so the refusal comes
    // from the arithmetic that follows.
    for (std::size_t i = 0; i < vm::virtual_machine::stack_capacity; ++i) {
        full.constant(value(1));
    }
    full.op(opcode::load, 0).op(opcode::load, 1).op(opcode::add).op(opcode::load, 2).op(opcode::mul);
    full.op(opcode::store, 3).op(opcode::ret);
    std::vector<value> heap(4, value(2));
    EXPECT_THROW(machine.execute(heap, full.code, 0, no_verbs, nullptr), vm::stack_overflow_exception);
    assembler beyond;
    // The heap has slots 0 to 3, and slot 9 feeds the second operator. The first one's operands
    // are valid, so the refusal concerns the later half of the chain.
    beyond.op(opcode::load, 0).constant(value(1)).op(opcode::add).op(opcode::load, 9).op(opcode::sub);
    beyond.op(opcode::store, 3).op(opcode::ret);
    EXPECT_THROW(machine.execute(heap, beyond.code, 0, no_verbs, nullptr), vm::heap_index_exception);
    // The first sum, 2 + 1 = 3, must not stay on the stack after the refusal, nor anything from
    // the overflowed run before it on the same machine.
    EXPECT_EQ(machine.stack_size(), 0u);
}
