#include "cog/vm/virtual_machine.hpp"

#include "cog/vm/binary_operator.hpp"
#include "cog/vm/machine_exceptions.hpp"
#include "cog/vm/value_payload.hpp"

#include <algorithm>

// The dispatch: threaded through tables of label addresses where the
// compiler offers them and the build is not instrumented, a switch in a loop
// otherwise.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) && !defined(TOLM_FUZZING)
#define TOLM_COG_VM_THREADED 1
#else
#define TOLM_COG_VM_THREADED 0
#endif

namespace tolm::cog::vm {

namespace {

[[noreturn, gnu::noinline, gnu::cold]] void throw_underflow() {
    throw stack_underflow_exception();
}
[[noreturn, gnu::noinline, gnu::cold]] void throw_overflow() {
    throw stack_overflow_exception();
}
[[noreturn, gnu::noinline, gnu::cold]] void throw_heap_index() {
    throw heap_index_exception();
}
[[noreturn, gnu::noinline, gnu::cold]] void throw_nesting() {
    throw nesting_depth_exception();
}
[[noreturn, gnu::noinline, gnu::cold]] void throw_limit() {
    throw execution_limit_exception();
}
[[noreturn, gnu::noinline, gnu::cold]] void throw_fault() {
    throw code_buffer_overflow_exception();
}

// The machine's registers while one execution runs. The budget of backward
// jumps is counted here and saved to the machine's own (home) whenever the
// execution leaves: at its end, around a verb call and before an exception.
struct registers {
    value* sp;
    value* const bottom;
    value* const limit;
    value* heap;
    std::size_t heap_size;
    std::uint64_t budget;
    std::uint64_t* const home;

    void save() const { *home = budget; }
};

// A heap slot; checked unless the step's reach is known to lie in the heap.
template <bool checked = true>
[[gnu::always_inline]] inline value& slot(registers& r, std::uint32_t index) {
    if constexpr (checked) {
        if (index >= r.heap_size) [[unlikely]] {
            r.save();
            throw_heap_index();
        }
    }
    return r.heap[index];
}

// Whether every slot that the step names lies in the heap.
[[gnu::always_inline]] inline bool in_reach(registers const& r, step const* s) {
    return s->reach < r.heap_size;
}

// The slot of a symbol plus a computed subscript.
[[gnu::always_inline]] inline value& subscripted(registers& r, std::uint32_t index, value const& subscript) {
    int const offset =
        subscript.get_type() == type::integer ? payload::integer(subscript) : static_cast<int>(subscript);
    std::int64_t const at = std::int64_t(index) + offset;
    if (at < 0 || std::uint64_t(at) >= r.heap_size) [[unlikely]] {
        r.save();
        throw_heap_index();
    }
    return r.heap[at];
}

[[gnu::always_inline]] inline value& pop(registers& r) {
    if (r.sp == r.bottom) [[unlikely]] {
        r.save();
        throw_underflow();
    }
    return *--r.sp;
}

[[gnu::always_inline]] inline void push(registers& r, value const& v) {
    if (r.sp == r.limit) [[unlikely]] {
        r.save();
        throw_overflow();
    }
    *r.sp++ = v;
}

[[gnu::always_inline]] inline step const* jump(registers& r, step const* s) {
    if (s->backward) {
        if (r.budget == 0) [[unlikely]] {
            r.save();
            throw_limit();
        }
        --r.budget;
    }
    return s->target;
}

[[gnu::always_inline]] inline step const* branch(registers& r, step const* s, bool taken) {
    return taken ? jump(r, s) : s->next;
}

// out = -v; out may be v.
inline void negate(value const& v, value& out) {
    if (v.get_type() == type::integer) {
        payload::set_integer(out, static_cast<int>(0u - std::uint32_t(payload::integer(v))));
    } else if (v.get_type() == type::floating) {
        payload::set_floating(out, -payload::floating(v));
    } else {
        out = -v;
    }
}

[[gnu::always_inline]] inline void copy_top(registers& r) {
    if (r.sp == r.bottom) [[unlikely]] {
        r.save();
        throw_underflow();
    }
    value const v = r.sp[-1];
    push(r, v);
}

// A verb's result was just written field by field; copying it the same way
// lets the reads take the fresh writes directly.
[[gnu::always_inline]] inline void copy_result(value const& from, value& to) {
    switch (from.get_type()) {
    case type::integer:
        payload::set_integer(to, payload::integer(from));
        break;
    case type::floating:
        payload::set_floating(to, payload::floating(from));
        break;
    case type::boolean:
        payload::set_boolean(to, payload::boolean(from));
        break;
    default:
        to = from;
        break;
    }
}

// The popped subscript's slot is where the loaded value goes.
[[gnu::always_inline]] inline void load_subscripted(registers& r, step const* s) {
    value& subscript = pop(r);
    value const v = subscripted(r, s->a, subscript);
    *r.sp++ = v;
}

[[gnu::always_inline]] inline void store_top(registers& r, step const* s) {
    value& destination = slot(r, s->c);
    destination = pop(r);
}

[[gnu::always_inline]] inline void store_subscripted(registers& r, step const* s) {
    value const subscript = pop(r);
    value const v = pop(r);
    subscripted(r, s->c, subscript) = v;
}

[[gnu::always_inline]] inline void negate_top(registers& r) {
    value& v = pop(r);
    negate(v, *r.sp++);
}

[[gnu::always_inline]] inline void not_top(registers& r) {
    value& v = pop(r);
    payload::set_boolean(*r.sp++, !payload::truth(v));
}

[[gnu::always_inline]] inline void move(registers& r, step const* s) {
    value const& v = slot(r, s->a);
    slot(r, s->c) = v;
}

// The operands of an operator step. Operands popped from the stack stay
// where they were until the result overwrites them.
template <operand_form form, bool checked>
[[gnu::always_inline]] inline void fetch(registers& r, step const* s, value const*& left,
                                         value const*& right) {
    if constexpr (form == operand_form::ss) {
        left = &slot<checked>(r, s->a);
        right = &slot<checked>(r, s->b);
    } else if constexpr (form == operand_form::sk) {
        left = &slot<checked>(r, s->a);
        right = &s->constant;
    } else if constexpr (form == operand_form::ks) {
        left = &s->constant;
        right = &slot<checked>(r, s->b);
    } else if constexpr (form == operand_form::xs) {
        right = &slot<checked>(r, s->b);
        left = &pop(r);
    } else if constexpr (form == operand_form::xk) {
        right = &s->constant;
        left = &pop(r);
    } else {
        if (r.sp - r.bottom < 2) [[unlikely]] {
            r.save();
            throw_underflow();
        }
        r.sp -= 2;
        left = r.sp;
        right = r.sp + 1;
    }
}

// Applies the operator and delivers the result; returns the next step.
template <binary_operator op, result_destination dest, bool checked>
[[gnu::always_inline]] inline step const* finish(registers& r, step const* s, value const& left,
                                                 value const& right) {
    if constexpr (dest == result_destination::bt || dest == result_destination::bf) {
        bool const truth = apply_truth<op>(left, right);
        return branch(r, s, dest == result_destination::bt ? truth : !truth);
    } else {
        if constexpr (dest == result_destination::store) {
            apply<op>(left, right, slot<checked>(r, s->c));
        } else {
            if (r.sp == r.limit) [[unlikely]] {
                r.save();
                throw_overflow();
            }
            apply<op>(left, right, *r.sp++);
        }
        return s->next;
    }
}

// An operator step: its operands and its result, with no slot checked when
// the step's reach lies in the heap.
template <operand_form form, binary_operator op, result_destination dest>
[[gnu::always_inline]] inline step const* operate(registers& r, step const* s) {
    value const* left = nullptr;
    value const* right = nullptr;
    if (in_reach(r, s)) [[likely]] {
        fetch<form, false>(r, s, left, right);
        return finish<op, dest, false>(r, s, *left, *right);
    }
    fetch<form, true>(r, s, left, right);
    return finish<op, dest, true>(r, s, *left, *right);
}

// A loop step: its operator step, then the comparison step after it, with
// no slot checked when the reach of both lies in the heap.
template <binary_operator first, operand_form form, binary_operator comparison, result_destination dest>
[[gnu::always_inline]] inline step const* loop(registers& r, step const* s) {
    value const* left = nullptr;
    value const* right = nullptr;
    if (in_reach(r, s)) [[likely]] {
        fetch<operand_form::sk, false>(r, s, left, right);
        value& counter = slot<false>(r, s->c);
        step const* const next = s->next;
        if (left->get_type() == type::integer && right->get_type() == type::integer) [[likely]] {
            // A counter counted by an integer is compared as it was computed
            // when the comparison reads it back.
            int const counted = detail::compute<first>(payload::integer(*left), payload::integer(*right));
            payload::set_integer(counter, counted);
            fetch<form, false>(r, next, left, right);
            if (next->a == s->c && right->get_type() == type::integer) [[likely]] {
                bool const truth = detail::compute<comparison>(counted, payload::integer(*right));
                return branch(r, next, dest == result_destination::bt ? truth : !truth);
            }
            return finish<comparison, dest, false>(r, next, *left, *right);
        }
        apply<first>(*left, *right, counter);
        fetch<form, false>(r, next, left, right);
        return finish<comparison, dest, false>(r, next, *left, *right);
    }
    s = operate<operand_form::sk, first, result_destination::store>(r, s);
    return operate<form, comparison, dest>(r, s);
}

// A chain step's two operators: out = (left first right) second last.
// Three floats, or three integers where both operators have an integer
// path, are computed without a value between.
template <binary_operator first, binary_operator second>
[[gnu::always_inline]] inline void chain_values(value const& left, value const& right, value const& last,
                                                value& out) {
    if (detail::both(left, right, type::floating) && last.get_type() == type::floating) [[likely]] {
        float const between = detail::compute<first>(payload::floating(left), payload::floating(right));
        payload::set_floating(out, detail::compute<second>(between, payload::floating(last)));
        return;
    }
    if constexpr (detail::has_integer_path<first> && detail::has_integer_path<second>) {
        if (detail::both(left, right, type::integer) && last.get_type() == type::integer) [[likely]] {
            int const between = detail::compute<first>(payload::integer(left), payload::integer(right));
            payload::set_integer(out, detail::compute<second>(between, payload::integer(last)));
            return;
        }
    }
    value between;
    apply<first>(left, right, between);
    apply<second>(between, last, out);
}

// A chain step: the first step's result goes straight to the second as its
// left operand. When the stack has no room for the pushed value, or a slot
// lies outside the heap, the two run as they would alone, and refuse.
template <operand_form first_form, binary_operator first, operand_form second_form, binary_operator second>
[[gnu::always_inline]] inline step const* chain(registers& r, step const* s) {
    if (in_reach(r, s) && r.sp != r.limit) [[likely]] {
        value const* left = nullptr;
        value const* right = nullptr;
        fetch<first_form, false>(r, s, left, right);
        step const* const next = s->next;
        value const& last = second_form == operand_form::xs ? slot<false>(r, next->b) : next->constant;
        chain_values<first, second>(*left, *right, last, slot<false>(r, next->c));
        return next->next;
    }
    s = operate<first_form, first, result_destination::push>(r, s);
    return operate<second_form, second, result_destination::store>(r, s);
}

#if TOLM_COG_VM_THREADED
// The outcomes of comparing two integers, as bits: less, equal, greater.
constexpr unsigned less_bit = 1;
constexpr unsigned equal_bit = 2;
constexpr unsigned greater_bit = 4;

// The outcomes on which a comparison step's branch is taken.
constexpr unsigned taken_outcomes(operation op) {
    unsigned const code = static_cast<unsigned>(op);
    unsigned bits = 0;
    switch (static_cast<binary_operator>(code % 16)) {
    case binary_operator::cgt:
        bits = greater_bit;
        break;
    case binary_operator::cgeq:
        bits = greater_bit | equal_bit;
        break;
    case binary_operator::clt:
        bits = less_bit;
        break;
    case binary_operator::cleq:
        bits = less_bit | equal_bit;
        break;
    case binary_operator::ceq:
        bits = equal_bit;
        break;
    default:
        bits = less_bit | greater_bit;
        break;
    }
    return code / 16 == static_cast<unsigned>(result_destination::bt) ? bits : ~bits & 7u;
}

static_assert(taken_outcomes(operation::clt_bt) == less_bit);
static_assert(taken_outcomes(operation::clt_bf) == (equal_bit | greater_bit));
static_assert(taken_outcomes(operation::cneq_bf) == equal_bit);

// A cycle step: the body, then the loop step (count) and its comparison,
// again while the counter and the bound are integers, as the loop step's
// own integer path would compute them. The cycle's reach lies in the heap,
// and neither body nor loop step calls anything that could change it, so
// no slot is checked; every value is read and written in the heap in the
// order of the steps. When the counter or the bound is not an integer, the
// loop step or its comparison runs as itself from where the cycle stands.
template <typename Body>
[[gnu::always_inline]] inline step const* cycle(registers& r, step const* count, Body const& body) {
    step const* const compare = count->next;
    value const& source = r.heap[count->a];
    value& counter = r.heap[count->c];
    value const& bound = compare->kind == step_kind::operate_ss ? r.heap[compare->b] : compare->constant;
    std::uint32_t const by = std::uint32_t(payload::integer(count->constant));
    std::uint32_t const delta = count->operation == operation::add_store ? by : 0u - by;
    unsigned const taken = taken_outcomes(compare->operation);
    step const* const done = compare->next;
    std::uint64_t budget = r.budget;
    for (;;) {
        body();
        if (source.get_type() != type::integer) [[unlikely]] {
            r.budget = budget;
            return count;
        }
        int const counted = static_cast<int>(std::uint32_t(payload::integer(source)) + delta);
        payload::set_integer(counter, counted);
        if (bound.get_type() != type::integer) [[unlikely]] {
            r.budget = budget;
            return compare;
        }
        int const limit = payload::integer(bound);
        unsigned const outcome = counted < limit ? less_bit : counted == limit ? equal_bit : greater_bit;
        if ((taken & outcome) == 0) {
            r.budget = budget;
            return done;
        }
        // The comparison's branch back to the body is a backward jump.
        if (budget == 0) [[unlikely]] {
            r.budget = budget;
            r.save();
            throw_limit();
        }
        --budget;
    }
}

// Whether the cycle's reach lies in the heap and the loop step's counter is
// an integer before the body runs. Either way the cycle's result is exact;
// this only tells which of the two exact ways is likely the quicker.
[[gnu::always_inline]] inline bool counts_integers(registers const& r, step const* s, step const* count) {
    return in_reach(r, s) && r.heap[count->a].get_type() == type::integer;
}

// A cycle step whose body is an operator step. Its caller has found the
// cycle's reach in the heap (counts_integers).
template <operand_form form, binary_operator op>
[[gnu::noinline]] step const* cycle_operate(registers& r, step const* s) {
    value const& left = form == operand_form::ks ? s->constant : r.heap[s->a];
    value const& right = form == operand_form::sk ? s->constant : r.heap[s->b];
    value& out = r.heap[s->c];
    return cycle(r, s->next, [&] { apply<op>(left, right, out); });
}

// A cycle step whose body is a chain step; its caller has found the cycle's
// reach in the heap. With the stack full, the chain step runs as itself.
template <operand_form first_form, binary_operator first, operand_form second_form, binary_operator second>
[[gnu::noinline]] step const* cycle_chain(registers& r, step const* s) {
    if (r.sp == r.limit) [[unlikely]] {
        return chain<first_form, first, second_form, second>(r, s);
    }
    value const& left = first_form == operand_form::ks ? s->constant : r.heap[s->a];
    value const& right = first_form == operand_form::sk ? s->constant : r.heap[s->b];
    step const* const next = s->next;
    value const& last = second_form == operand_form::xs ? r.heap[next->b] : next->constant;
    value& out = r.heap[next->c];
    return cycle(r, next->next, [&] { chain_values<first, second>(left, right, last, out); });
}
#endif

} // namespace

virtual_machine::virtual_machine() : stack(std::make_unique<value[]>(stack_capacity)), top(stack.get()) {}

virtual_machine::~virtual_machine() = default;

void virtual_machine::execute(std::vector<value>& heap, code_buffer const& code, unsigned int address,
                              verbs::verb_table const& verbs, void* system) {
    std::uint32_t const root = address;
    program const decoded(code, std::span(&root, 1));
    run(heap, decoded.find(root), verbs, system);
}

void virtual_machine::execute(std::vector<value>& heap, program const& code, unsigned int address,
                              verbs::verb_table const& verbs, void* system) {
    if (step const* entry = code.find(address)) {
        run(heap, entry, verbs, system);
        return;
    }
    execute(heap, code.get_code(), address, verbs, system);
}

void virtual_machine::run(std::vector<value>& heap, step const* entry, verbs::verb_table const& verbs,
                          void* system) {
    if (execution_depth >= max_execution_depth) {
        throw_nesting();
    }
    if (execution_depth == 0) {
        back_jumps_left = max_back_jumps;
    }
    struct depth_guard {
        std::size_t& depth;
        explicit depth_guard(std::size_t& depth) : depth(depth) { ++depth; }
        ~depth_guard() { --depth; }
    } const guard(execution_depth);
    running = true;
    // An execution ended by an exception keeps nothing on the stack: every
    // enclosing one ends too, unless a verb catches it, and then its own
    // values lie beneath this entry.
    value* const entry_top = top;
    try {
        interpret(heap, entry, verbs, system);
    } catch (...) {
        top = entry_top;
        throw;
    }
}

namespace {

// The step's verb, looked up once per table.
[[gnu::always_inline]] inline verbs::base_verb const& verb_of(step const* s, verbs::verb_table const& verbs) {
    if (s->verb_table_serial != verbs.get_serial()) [[unlikely]] {
        // An id that names no verb throws here, every time it runs.
        s->verb = &verbs.get_verb(verbs::verb_id(s->a));
        s->verb_table_serial = verbs.get_serial();
    }
    return *s->verb;
}

} // namespace

// A verb that does not call in place gets its arguments on a standard stack.
value virtual_machine::invoke_through_stack(verbs::base_verb const& verb, void* system) {
    std::size_t const count = verb.get_argument_count();
    if (count > stack_size()) [[unlikely]] {
        throw_underflow();
    }
    std::size_t const base = verb_stack.size();
    value* const first = top - count;
    for (value* v = first; v != top; ++v) {
        verb_stack.push(*v);
    }
    top = first;
    value result;
    try {
        result = verb.invoke(verb_stack, system);
    } catch (...) {
        give_back(base);
        throw;
    }
    give_back(base);
    return result;
}

// Values that a verb left above its arguments go back onto the machine's
// stack, in their order.
void virtual_machine::give_back(std::size_t base) {
    if (verb_stack.size() <= base) {
        return;
    }
    std::size_t const count = verb_stack.size() - base;
    if (count > static_cast<std::size_t>(stack.get() + stack_capacity - top)) {
        while (verb_stack.size() > base) {
            verb_stack.pop();
        }
        throw_overflow();
    }
    top += count;
    for (value* v = top; verb_stack.size() > base; verb_stack.pop()) {
        *--v = verb_stack.top();
    }
}


#if TOLM_COG_VM_THREADED
#define TOLM_COG_VM_STEP_CASE(name) on_##name
#define TOLM_COG_VM_DISPATCH() goto* handlers[s->handler]
#else
#define TOLM_COG_VM_STEP_CASE(name) case step_kind::name
#define TOLM_COG_VM_DISPATCH() continue
#endif

#define TOLM_COG_VM_NEXT()                                                                                   \
    s = s->next;                                                                                             \
    TOLM_COG_VM_DISPATCH()

// Calls the step's verb into result. During the call the machine's top and
// budget are the truth (nested executions run on them); afterwards the heap
// is looked up afresh. A verb that calls in place reads its arguments where
// they lie, popped first as its own pops would pop them.
#define TOLM_COG_VM_CALL_VERB(result)                                                                        \
    r.save();                                                                                                \
    verbs::base_verb const& verb = verb_of(s, verbs);                                                        \
    if (verb.calls_in_place()) [[likely]] {                                                                  \
        if (static_cast<std::size_t>(r.sp - r.bottom) < verb.get_argument_count()) [[unlikely]] {           \
            throw_underflow();                                                                               \
        }                                                                                                    \
        r.sp -= verb.get_argument_count();                                                                   \
        top = r.sp;                                                                                          \
        verb.call(r.sp, result, system);                                                                     \
    } else {                                                                                                 \
        top = r.sp;                                                                                          \
        result = invoke_through_stack(verb, system);                                                         \
    }                                                                                                        \
    r.budget = back_jumps_left;                                                                              \
    r.sp = top;                                                                                              \
    r.heap = heap.data();                                                                                    \
    r.heap_size = heap.size()

void virtual_machine::interpret(std::vector<value>& heap, step const* s, verbs::verb_table const& verbs,
                                void* system) {
    // clang-format off
#if TOLM_COG_VM_THREADED
    // Every kind of step, then every operation in every form, each of which
    // fetches its operands and runs its operation in one handler.
    static void* const handlers[] = {
#define TOLM_COG_VM_STEP(name) &&on_##name,
        TOLM_COG_VM_STEPS(TOLM_COG_VM_STEP)
#undef TOLM_COG_VM_STEP
#define TOLM_COG_VM_OPERATION(op, form, dest) &&on_##form##_##op##_##dest,
        TOLM_COG_VM_FORMED_OPERATIONS(TOLM_COG_VM_OPERATION)
#undef TOLM_COG_VM_OPERATION
#define TOLM_COG_VM_LOOP(first, form, cmp, dest) &&loop_##first##_##form##_##cmp##_##dest,
        TOLM_COG_VM_LOOP_STEPS(TOLM_COG_VM_LOOP)
#undef TOLM_COG_VM_LOOP
#define TOLM_COG_VM_CHAIN(form, first, second_form, second) &&chain_##form##_##first##_##second_form##_##second,
        TOLM_COG_VM_CHAIN_STEPS(TOLM_COG_VM_CHAIN)
#undef TOLM_COG_VM_CHAIN
#define TOLM_COG_VM_CYCLE(op, form, dest) &&cycle_##form##_##op,
        TOLM_COG_VM_CYCLE_OPERATIONS(TOLM_COG_VM_CYCLE)
#undef TOLM_COG_VM_CYCLE
#define TOLM_COG_VM_CHAIN(form, first, second_form, second) &&cycle_##form##_##first##_##second_form##_##second,
        TOLM_COG_VM_CHAIN_STEPS(TOLM_COG_VM_CHAIN)
#undef TOLM_COG_VM_CHAIN
    };
    static_assert(std::size(handlers) == handler_count);
#endif

    value* const entry_top = top;
    registers r{top, stack.get(), stack.get() + stack_capacity, heap.data(), heap.size(), back_jumps_left,
                &back_jumps_left};
    step const* returns[max_call_depth];
    std::size_t call_depth = 0;
#if !TOLM_COG_VM_THREADED
    value const* left = nullptr;
    value const* right = nullptr;
#endif

#if TOLM_COG_VM_THREADED
    TOLM_COG_VM_DISPATCH();
    {
#else
    for (;;) {
        switch (s->kind) {
#endif
        TOLM_COG_VM_STEP_CASE(fault):
            r.save();
            throw_fault();

        TOLM_COG_VM_STEP_CASE(copy):
            copy_top(r);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(constant):
            push(r, s->constant);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(load):
            push(r, slot(r, s->a));
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(loadi):
            load_subscripted(r, s);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(store):
            store_top(r, s);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(storei):
            store_subscripted(r, s);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(jmp):
            s = jump(r, s);
            TOLM_COG_VM_DISPATCH();

        TOLM_COG_VM_STEP_CASE(jal):
            if (call_depth == max_call_depth) [[unlikely]] {
                r.save();
                throw_nesting();
            }
            returns[call_depth++] = s->next;
            s = jump(r, s);
            TOLM_COG_VM_DISPATCH();

        TOLM_COG_VM_STEP_CASE(bt):
            s = branch(r, s, payload::truth(pop(r)));
            TOLM_COG_VM_DISPATCH();

        TOLM_COG_VM_STEP_CASE(bf):
            s = branch(r, s, !payload::truth(pop(r)));
            TOLM_COG_VM_DISPATCH();

        TOLM_COG_VM_STEP_CASE(call): {
            resume_address = s->resume;
            value result;
            TOLM_COG_VM_CALL_VERB(result);
            if (!running) {
                goto stopped;
            }
            TOLM_COG_VM_NEXT();
        }

        TOLM_COG_VM_STEP_CASE(callv): {
            value result;
            TOLM_COG_VM_CALL_VERB(result);
            if (!running) {
                goto stopped;
            }
            if (r.sp == r.limit) [[unlikely]] {
                r.save();
                throw_overflow();
            }
            copy_result(result, *r.sp++);
            TOLM_COG_VM_NEXT();
        }

        TOLM_COG_VM_STEP_CASE(callv_store): {
            value result;
            TOLM_COG_VM_CALL_VERB(result);
            if (!running) {
                goto stopped;
            }
            copy_result(result, slot(r, s->c));
            TOLM_COG_VM_NEXT();
        }

        TOLM_COG_VM_STEP_CASE(ret):
            if (call_depth == 0) {
                top = r.sp;
                r.save();
                return;
            }
            s = returns[--call_depth];
            TOLM_COG_VM_DISPATCH();

        TOLM_COG_VM_STEP_CASE(neg):
            negate_top(r);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(lnot):
            not_top(r);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(move):
            move(r, s);
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(set):
            slot(r, s->c) = s->constant;
            TOLM_COG_VM_NEXT();

        TOLM_COG_VM_STEP_CASE(load_bt):
            s = branch(r, s, payload::truth(slot(r, s->a)));
            TOLM_COG_VM_DISPATCH();

        TOLM_COG_VM_STEP_CASE(load_bf):
            s = branch(r, s, !payload::truth(slot(r, s->a)));
            TOLM_COG_VM_DISPATCH();

#if TOLM_COG_VM_THREADED
        // An operator step runs the handler of its form and operation, or a
        // loop step's; no step is dispatched by an operator kind.
        on_operate_ss:
        on_operate_sk:
        on_operate_ks:
        on_operate_xs:
        on_operate_xk:
        on_operate_xx:
            r.save();
            throw_fault();

#define TOLM_COG_VM_OPERATION(op, form, dest)                                                            \
        on_##form##_##op##_##dest:                                                                       \
            s = operate<operand_form::form, binary_operator::op, result_destination::dest>(r, s);        \
            TOLM_COG_VM_DISPATCH();
            TOLM_COG_VM_FORMED_OPERATIONS(TOLM_COG_VM_OPERATION)
#undef TOLM_COG_VM_OPERATION

        // A loop step runs its operator step, then the comparison step after
        // it.
#define TOLM_COG_VM_LOOP(first, form, cmp, dest)                                                         \
        loop_##first##_##form##_##cmp##_##dest:                                                          \
            s = loop<binary_operator::first, operand_form::form, binary_operator::cmp,                   \
                     result_destination::dest>(r, s);                                                    \
            TOLM_COG_VM_DISPATCH();
            TOLM_COG_VM_LOOP_STEPS(TOLM_COG_VM_LOOP)
#undef TOLM_COG_VM_LOOP

        // A chain step runs its two arithmetic steps.
#define TOLM_COG_VM_CHAIN(form, first, second_form, second)                                              \
        chain_##form##_##first##_##second_form##_##second:                                               \
            s = chain<operand_form::form, binary_operator::first, operand_form::second_form,             \
                      binary_operator::second>(r, s);                                                    \
            TOLM_COG_VM_DISPATCH();
            TOLM_COG_VM_CHAIN_STEPS(TOLM_COG_VM_CHAIN)
#undef TOLM_COG_VM_CHAIN

        // A cycle step runs its body and its loop step until the loop ends.
        // It works on a copy of the registers, so that the registers of this
        // function never have their address taken; the stack is as it was.
        // A counter that is no integer before the body runs (one counted by
        // floats) most likely is none after it: the body's own handler runs.
#define TOLM_COG_VM_CYCLE(op, form, dest)                                                                \
        cycle_##form##_##op: {                                                                           \
            if (!counts_integers(r, s, s->next)) [[unlikely]] {                                          \
                goto on_##form##_##op##_store;                                                           \
            }                                                                                            \
            registers copy = r;                                                                          \
            s = cycle_operate<operand_form::form, binary_operator::op>(copy, s);                         \
            r.sp = copy.sp;                                                                              \
            r.budget = copy.budget;                                                                      \
            TOLM_COG_VM_DISPATCH();                                                                      \
        }
            TOLM_COG_VM_CYCLE_OPERATIONS(TOLM_COG_VM_CYCLE)
#undef TOLM_COG_VM_CYCLE
#define TOLM_COG_VM_CHAIN(form, first, second_form, second)                                              \
        cycle_##form##_##first##_##second_form##_##second: {                                             \
            if (!counts_integers(r, s, s->next->next)) [[unlikely]] {                                    \
                goto chain_##form##_##first##_##second_form##_##second;                                  \
            }                                                                                            \
            registers copy = r;                                                                          \
            s = cycle_chain<operand_form::form, binary_operator::first, operand_form::second_form,       \
                            binary_operator::second>(copy, s);                                           \
            r.sp = copy.sp;                                                                              \
            r.budget = copy.budget;                                                                      \
            TOLM_COG_VM_DISPATCH();                                                                      \
        }
            TOLM_COG_VM_CHAIN_STEPS(TOLM_COG_VM_CHAIN)
#undef TOLM_COG_VM_CHAIN
#else
        // An operator step fetches its operands by its form, then runs its
        // operation.
        case step_kind::operate_ss:
            fetch<operand_form::ss, true>(r, s, left, right);
            goto operate;
        case step_kind::operate_sk:
            fetch<operand_form::sk, true>(r, s, left, right);
            goto operate;
        case step_kind::operate_ks:
            fetch<operand_form::ks, true>(r, s, left, right);
            goto operate;
        case step_kind::operate_xs:
            fetch<operand_form::xs, true>(r, s, left, right);
            goto operate;
        case step_kind::operate_xk:
            fetch<operand_form::xk, true>(r, s, left, right);
            goto operate;
        case step_kind::operate_xx:
            fetch<operand_form::xx, true>(r, s, left, right);
            goto operate;

        operate:
            switch (s->operation) {
#define TOLM_COG_VM_OPERATION(op, form, dest)                                                            \
            case operation::op##_##dest:                                                                 \
                s = finish<binary_operator::op, result_destination::dest, true>(r, s, *left, *right);    \
                continue;
            TOLM_COG_VM_OPERATIONS(TOLM_COG_VM_OPERATION)
#undef TOLM_COG_VM_OPERATION
            case operation::count:
                break;
            }
            r.save();
            throw_fault();

        case step_kind::count:
            break;
        }
        r.save();
        throw_fault();
#endif
    }

stopped:
    // A stopped handler keeps nothing of its unfinished expressions.
    top = std::min(r.sp, entry_top);
    r.save();
// clang-format on
}

#undef TOLM_COG_VM_CALL_VERB
#undef TOLM_COG_VM_NEXT
#undef TOLM_COG_VM_DISPATCH
#undef TOLM_COG_VM_STEP_CASE
#undef TOLM_COG_VM_THREADED

} // namespace tolm::cog::vm
