#pragma once

#include "cog/vm/value.hpp"

#include <cstdint>
#include <iterator>

// The machine runs a script's bytecode in a decoded form: one step per
// reachable instruction, or per short run of instructions that always run
// together (loads and constants feeding an operator, an operator feeding a
// store or a branch). Steps are linked by pointer, so no operand is decoded
// twice and no address is looked up while a handler runs.

// The two-operand operators, in the order of binary_operator, each with a
// form of its operands and a destination of its result.
#define TOLM_COG_VM_OPERATORS(X, form, dest)                                                                 \
    X(add, form, dest)                                                                                       \
    X(sub, form, dest)                                                                                       \
    X(mul, form, dest)                                                                                       \
    X(div, form, dest)                                                                                       \
    X(mod, form, dest)                                                                                       \
    X(band, form, dest)                                                                                      \
    X(bor, form, dest)                                                                                       \
    X(bxor, form, dest)                                                                                      \
    X(land, form, dest)                                                                                      \
    X(lor, form, dest)                                                                                       \
    X(cgt, form, dest)                                                                                       \
    X(cgeq, form, dest)                                                                                      \
    X(clt, form, dest)                                                                                       \
    X(cleq, form, dest)                                                                                      \
    X(ceq, form, dest)                                                                                       \
    X(cneq, form, dest)

// Every operator with every destination of its result: pushed, stored into
// a slot, or consumed by a branch taken when it is true (bt) or false (bf).
#define TOLM_COG_VM_FORM_OPERATIONS(X, form)                                                                 \
    TOLM_COG_VM_OPERATORS(X, form, push)                                                                     \
    TOLM_COG_VM_OPERATORS(X, form, store)                                                                    \
    TOLM_COG_VM_OPERATORS(X, form, bt)                                                                       \
    TOLM_COG_VM_OPERATORS(X, form, bf)

#define TOLM_COG_VM_OPERATIONS(X) TOLM_COG_VM_FORM_OPERATIONS(X, any)

// Every operation in every operand form, form by form.
#define TOLM_COG_VM_FORMED_OPERATIONS(X)                                                                     \
    TOLM_COG_VM_FORM_OPERATIONS(X, ss)                                                                       \
    TOLM_COG_VM_FORM_OPERATIONS(X, sk)                                                                       \
    TOLM_COG_VM_FORM_OPERATIONS(X, ks)                                                                       \
    TOLM_COG_VM_FORM_OPERATIONS(X, xs)                                                                       \
    TOLM_COG_VM_FORM_OPERATIONS(X, xk)                                                                       \
    TOLM_COG_VM_FORM_OPERATIONS(X, xx)

// Loop steps, which only the threaded dispatch has: an operator step that
// adds a constant to a slot or subtracts one and stores the result (sk, add
// or sub, store), run with the comparison step after it that branches (ss
// or sk, a comparison, bt or bf) in one handler. A for loop's step and
// condition are such a pair. The first step keeps its kind, so a dispatch by
// kind runs the two one after the other.
#define TOLM_COG_VM_LOOP_COMPARISONS(X, first, form, dest)                                                   \
    X(first, form, cgt, dest)                                                                                \
    X(first, form, cgeq, dest)                                                                               \
    X(first, form, clt, dest)                                                                                \
    X(first, form, cleq, dest)                                                                               \
    X(first, form, ceq, dest)                                                                                \
    X(first, form, cneq, dest)

#define TOLM_COG_VM_LOOP_FORMS(X, first, dest)                                                               \
    TOLM_COG_VM_LOOP_COMPARISONS(X, first, ss, dest)                                                         \
    TOLM_COG_VM_LOOP_COMPARISONS(X, first, sk, dest)

#define TOLM_COG_VM_LOOP_STEPS(X)                                                                            \
    TOLM_COG_VM_LOOP_FORMS(X, add, bt)                                                                       \
    TOLM_COG_VM_LOOP_FORMS(X, add, bf)                                                                       \
    TOLM_COG_VM_LOOP_FORMS(X, sub, bt)                                                                       \
    TOLM_COG_VM_LOOP_FORMS(X, sub, bf)

// Chain steps, which only the threaded dispatch has too: an arithmetic step
// over two slots or a slot and a constant that pushes its result (ss, sk
// or ks; add, sub, mul or div; push), run with the arithmetic step after it
// that pops that result and stores its own (xs or xk; add, sub, mul or div;
// store) in one handler, the value between them kept off the stack. An
// expression such as x = x * 0.5 + 1.0 is such a pair.
#define TOLM_COG_VM_CHAIN_SECONDS(X, form, first, second_form)                                               \
    X(form, first, second_form, add)                                                                         \
    X(form, first, second_form, sub)                                                                         \
    X(form, first, second_form, mul)                                                                         \
    X(form, first, second_form, div)

#define TOLM_COG_VM_CHAIN_FIRSTS(X, form, second_form)                                                       \
    TOLM_COG_VM_CHAIN_SECONDS(X, form, add, second_form)                                                     \
    TOLM_COG_VM_CHAIN_SECONDS(X, form, sub, second_form)                                                     \
    TOLM_COG_VM_CHAIN_SECONDS(X, form, mul, second_form)                                                     \
    TOLM_COG_VM_CHAIN_SECONDS(X, form, div, second_form)

#define TOLM_COG_VM_CHAIN_STEPS(X)                                                                           \
    TOLM_COG_VM_CHAIN_FIRSTS(X, ss, xs)                                                                      \
    TOLM_COG_VM_CHAIN_FIRSTS(X, ss, xk)                                                                      \
    TOLM_COG_VM_CHAIN_FIRSTS(X, sk, xs)                                                                      \
    TOLM_COG_VM_CHAIN_FIRSTS(X, sk, xk)                                                                      \
    TOLM_COG_VM_CHAIN_FIRSTS(X, ks, xs)                                                                      \
    TOLM_COG_VM_CHAIN_FIRSTS(X, ks, xk)

// Cycle steps, which only the threaded dispatch has as well: a step that is
// a loop's whole body, either an operator step over slots and constants that
// stores its result (ss, sk or ks; any operator; store) or a chain step,
// followed by a loop step that counts by an integer constant, compares the
// counter it stored and branches back to the body. The body step keeps its
// kind, and its handler runs body and loop step in turn.
#define TOLM_COG_VM_CYCLE_OPERATIONS(X)                                                                      \
    TOLM_COG_VM_OPERATORS(X, ss, store)                                                                      \
    TOLM_COG_VM_OPERATORS(X, sk, store)                                                                      \
    TOLM_COG_VM_OPERATORS(X, ks, store)

// The steps: the instructions of the same name; fault (the instruction at
// this address cannot be read: running it throws
// code_buffer_overflow_exception); move (load, store), set (constant,
// store), load_bt and load_bf (load, branch), callv_store (callv, store);
// and one operator step per form of its operands, which then runs its
// operation. In the forms, s is a heap slot, k the step's constant and x the
// value stack (x as the left operand alone is the top; xx pops the right
// operand, then the left).
#define TOLM_COG_VM_STEPS(X)                                                                                 \
    X(fault)                                                                                                 \
    X(copy)                                                                                                  \
    X(constant)                                                                                              \
    X(load)                                                                                                  \
    X(loadi)                                                                                                 \
    X(store)                                                                                                 \
    X(storei)                                                                                                \
    X(jmp)                                                                                                   \
    X(jal)                                                                                                   \
    X(bt)                                                                                                    \
    X(bf)                                                                                                    \
    X(call)                                                                                                  \
    X(callv)                                                                                                 \
    X(ret)                                                                                                   \
    X(neg)                                                                                                   \
    X(lnot)                                                                                                  \
    X(move)                                                                                                  \
    X(set)                                                                                                   \
    X(load_bt)                                                                                               \
    X(load_bf)                                                                                               \
    X(callv_store)                                                                                           \
    X(operate_ss)                                                                                            \
    X(operate_sk)                                                                                            \
    X(operate_ks)                                                                                            \
    X(operate_xs)                                                                                            \
    X(operate_xk)                                                                                            \
    X(operate_xx)

namespace tolm::cog::verbs {
class base_verb;
}

namespace tolm::cog::vm {

// The operand forms, in the order of the operate steps, and the result
// destinations, in the order of the operations.
enum class operand_form : unsigned { ss, sk, ks, xs, xk, xx };
enum class result_destination : unsigned { push, store, bt, bf };

// clang-format off
enum class step_kind : std::uint8_t {
#define TOLM_COG_VM_STEP(name) name,
    TOLM_COG_VM_STEPS(TOLM_COG_VM_STEP)
#undef TOLM_COG_VM_STEP
    count
};

// An operator with its destination: destination * 16 + operator.
enum class operation : std::uint8_t {
#define TOLM_COG_VM_OPERATION(op, form, dest) op##_##dest,
    TOLM_COG_VM_OPERATIONS(TOLM_COG_VM_OPERATION)
#undef TOLM_COG_VM_OPERATION
    count
};
// clang-format on

// The number of operand forms and of operations.
inline constexpr unsigned form_count = 6;
inline constexpr unsigned operation_count = static_cast<unsigned>(operation::count);

// The pairs of the loop steps, in their order: the first step's operation,
// then the comparison step's form and operation. Their handlers follow the
// formed operations'.
struct loop_pair {
    operation first;
    operand_form form;
    operation second;
};

// clang-format off
inline constexpr loop_pair loop_pairs[] = {
#define TOLM_COG_VM_LOOP(first, form, cmp, dest) {operation::first##_store, operand_form::form, operation::cmp##_##dest},
    TOLM_COG_VM_LOOP_STEPS(TOLM_COG_VM_LOOP)
#undef TOLM_COG_VM_LOOP
};
// clang-format on

inline constexpr unsigned first_loop_handler =
    static_cast<unsigned>(step_kind::count) + form_count * operation_count;

// The pairs of the chain steps, in their order: each step's form and
// operation. Their handlers follow the loop steps'.
struct chain_pair {
    operand_form first_form;
    operation first;
    operand_form second_form;
    operation second;
};

// clang-format off
inline constexpr chain_pair chain_pairs[] = {
#define TOLM_COG_VM_CHAIN(form, first, second_form, second)                                                  \
    {operand_form::form, operation::first##_push, operand_form::second_form, operation::second##_store},
    TOLM_COG_VM_CHAIN_STEPS(TOLM_COG_VM_CHAIN)
#undef TOLM_COG_VM_CHAIN
};
// clang-format on

inline constexpr unsigned first_chain_handler = first_loop_handler + std::size(loop_pairs);

// The cycle steps' handlers follow the chain steps': first those whose body
// is an operator step, by form (ss, sk, ks) and then operator, then those
// whose body is a chain step, in the order of the chain pairs.
inline constexpr unsigned first_cycle_handler = first_chain_handler + std::size(chain_pairs);
inline constexpr unsigned cycle_operations = 3 * (operation_count / 4);
inline constexpr unsigned handler_count = first_cycle_handler + cycle_operations + std::size(chain_pairs);

// The handler of a step for threaded dispatch: the kind, or for an operator
// step the code of its form and operation together, after the kinds.
constexpr std::uint16_t handler_of(step_kind kind, operand_form form, operation op) {
    if (kind >= step_kind::operate_ss && kind <= step_kind::operate_xx) {
        return static_cast<std::uint16_t>(static_cast<unsigned>(step_kind::count) +
                                          static_cast<unsigned>(form) * operation_count +
                                          static_cast<unsigned>(op));
    }
    return static_cast<std::uint16_t>(kind);
}

// One decoded step. Operands: a the left or only slot, or the verb id; b
// the right slot; c the destination slot; constant the value operand;
// resume the address after a call's operand.
struct step {
    value constant;
    step const* next = nullptr;   // the step that follows
    step const* target = nullptr; // the branch, jump or subroutine target
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t resume = 0;
    step_kind kind = step_kind::fault;
    vm::operation operation = vm::operation::add_push; // of an operate step
    std::uint16_t handler = 0;                         // handler_of the above
    // A taken branch or jump to this target counts as a backward jump.
    bool backward = false;
    // The highest heap slot that the step names (0 for none); for a loop
    // or chain step, that either of its steps names; for a cycle step, that
    // its body or its loop step names.
    std::uint32_t reach = 0;
    // A call step's verb, looked up by id when the step first runs and kept
    // with the serial of the table it was found in.
    mutable verbs::base_verb const* verb = nullptr;
    mutable std::uint64_t verb_table_serial = 0;
};

} // namespace tolm::cog::vm
