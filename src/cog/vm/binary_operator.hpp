/*
 * Applies an operator fixed at compile time to two values: apply stores the result, apply_truth
 * returns only its truth. Where a fast path exists, both check that the operands share the integer
 * or float type and hand the raw payloads to compute. Pairs without one go to general, except for
 * the logical operators, which work on the truth of each operand. An operator with a new fast path
 * needs a branch in compute as well as a place in has_integer_path or has_float_path.
 */
#pragma once

#include "cog/vm/value.hpp"
#include "cog/vm/value_payload.hpp"

#include <cstdint>
#include <type_traits>

namespace tolm::cog::vm {

// The machine's two-operand instructions, applied with inline fast paths for
// two integers or two floats and the value operators for every other pair.
// Each fast path gives exactly the value operator's result.
enum class binary_operator : std::uint8_t {
    add,
    sub,
    mul,
    div,
    mod,
    band,
    bor,
    bxor,
    land,
    lor,
    // The comparisons must stay together at the end, because is_comparison takes everything from
    // here on as one.
    cgt,
    cgeq,
    clt,
    cleq,
    ceq,
    cneq
};

namespace detail {

// A mixed pair, such as an integer and a float, fails for either type and so reaches the value
// operators.
inline bool both(value const& l, value const& r, type t) {
    return l.get_type() == t && r.get_type() == t;
}

constexpr bool is_comparison(binary_operator op) {
    return op >= binary_operator::cgt;
}

// Works on two payloads of the same type. The branches are chosen at compile time, so bitwise
// operators are never compiled for floats, which would be an error.
template <binary_operator op, typename T>
constexpr auto compute(T a, T b) {
    if constexpr (op == binary_operator::add) {
        if constexpr (std::is_same_v<T, int>) {
            // Signed overflow is undefined in C++, so the sum is taken unsigned and wraps:
            // 2147483647 + 1 gives -2147483648.
            return static_cast<int>(std::uint32_t(a) + std::uint32_t(b));
        } else {
            return a + b;
        }
    } else if constexpr (op == binary_operator::sub) {
        if constexpr (std::is_same_v<T, int>) {
            // Wraps in the same way: -2147483648 - 1 gives 2147483647.
            return static_cast<int>(std::uint32_t(a) - std::uint32_t(b));
        } else {
            return a - b;
        }
    } else if constexpr (op == binary_operator::mul) {
        if constexpr (std::is_same_v<T, int>) {
            // Keeps the low 32 bits of the product: 65536 * 65536 gives 0.
            return static_cast<int>(std::uint32_t(a) * std::uint32_t(b));
        } else {
            return a * b;
        }
    } else if constexpr (op == binary_operator::div) {
        return a / b; // floats only: integer division goes to the value operator
    } else if constexpr (op == binary_operator::band) {
        return a & b;
    } else if constexpr (op == binary_operator::bor) {
        return a | b;
    } else if constexpr (op == binary_operator::bxor) {
        return a ^ b;
    } else if constexpr (op == binary_operator::cgt) {
        return a > b;
    } else if constexpr (op == binary_operator::cgeq) {
        return a >= b;
    } else if constexpr (op == binary_operator::clt) {
        return a < b;
    } else if constexpr (op == binary_operator::cleq) {
        return a <= b;
    } else if constexpr (op == binary_operator::ceq) {
        return a == b;
    } else {
        // Stops the build for an operator without a branch above, such as mod, which would
        // otherwise be computed as an inequality.
        static_assert(op == binary_operator::cneq);
        return a != b;
    }
}

// The value operator itself, for the pairs without a fast path.
template <binary_operator op>
value general(value const& l, value const& r) {
    // The operator is a constant here, so a single case applies, but all of them must compile.
    switch (op) {
    case binary_operator::add:
        return l + r;
    case binary_operator::sub:
        return l - r;
    case binary_operator::mul:
        return l * r;
    case binary_operator::div:
        return l / r;
    case binary_operator::mod:
        return l % r;
    case binary_operator::band:
        return l & r;
    case binary_operator::bor:
        return l | r;
    case binary_operator::bxor:
        return l ^ r;
    case binary_operator::land:
        return l && r;
    case binary_operator::lor:
        return l || r;
    case binary_operator::cgt:
        return l > r;
    case binary_operator::cgeq:
        return l >= r;
    case binary_operator::clt:
        return l < r;
    case binary_operator::cleq:
        return l <= r;
    case binary_operator::ceq:
        return l == r;
    // Stands for cneq. A new enumerator needs its own case, or it would be taken for an
    // inequality.
    default:
        return l != r;
    }
}

// Integer fast paths: every operator but division, remainder and the
// logical ones, whose integer cases the value operators decide.
template <binary_operator op>
constexpr bool has_integer_path = op != binary_operator::div&& op != binary_operator::mod&& op !=
                                  binary_operator::land&& op != binary_operator::lor;

// Float fast paths: arithmetic other than the remainder, and comparisons.
template <binary_operator op>
constexpr bool has_float_path = op == binary_operator::add || op == binary_operator::sub ||
                                op == binary_operator::mul || op == binary_operator::div || is_comparison(op);

} // namespace detail

// out = l op r. Out may be one of the operands.
template <binary_operator op>
[[gnu::always_inline]] inline void apply(value const& l, value const& r, value& out) {
    if constexpr (detail::has_integer_path<op>) {
        if (detail::both(l, r, type::integer)) [[likely]] {
            // The result is complete before out is written, which is what allows out to be l or r.
            auto const result = detail::compute<op>(payload::integer(l), payload::integer(r));
            if constexpr (detail::is_comparison(op)) {
                // A comparison stores a boolean rather than an integer: 3 > 2 stores true, while 3
                // + 2 stores the integer 5.
                payload::set_boolean(out, result);
            } else {
                payload::set_integer(out, result);
            }
            return;
        }
    }
    // Two integers under div get here without an integer path, fail the float test and end in
    // general.
    if constexpr (detail::has_float_path<op>) {
        if (detail::both(l, r, type::floating)) [[likely]] {
            auto const result = detail::compute<op>(payload::floating(l), payload::floating(r));
            if constexpr (detail::is_comparison(op)) {
                payload::set_boolean(out, result);
            } else {
                payload::set_floating(out, result);
            }
            return;
        }
    }
    if constexpr (op == binary_operator::land || op == binary_operator::lor) {
        // Both truths are read before out is written, since writing first could destroy an
        // operand. Nothing is short-circuited, as both operands are already values.
        bool const a = payload::truth(l);
        bool const b = payload::truth(r);
        payload::set_boolean(out, op == binary_operator::land ? a && b : a || b);
        return;
    } else {
        out = detail::general<op>(l, r);
    }
}

// The truth of l op r, for a branch that consumes it at once.
template <binary_operator op>
[[gnu::always_inline]] inline bool apply_truth(value const& l, value const& r) {
    // A comparison of two integers or two floats gives its bool directly, with no value built in
    // between.
    if constexpr (detail::is_comparison(op)) {
        if (detail::both(l, r, type::integer)) [[likely]] {
            return detail::compute<op>(payload::integer(l), payload::integer(r));
        }
        if (detail::both(l, r, type::floating)) [[likely]] {
            return detail::compute<op>(payload::floating(l), payload::floating(r));
        }
        // A mixed pair is compared by the value operator, and the truth of the value it returns is
        // the answer.
        return payload::truth(detail::general<op>(l, r));
    } else if constexpr (op == binary_operator::land) {
        bool const a = payload::truth(l);
        return payload::truth(r) && a;
    } else if constexpr (op == binary_operator::lor) {
        bool const a = payload::truth(l);
        return payload::truth(r) || a;
    } else {
        // Arithmetic and bitwise operators need a temporary: 3 - 3 stores the integer 0 in it, and
        // payload::truth decides how that counts.
        value result;
        apply<op>(l, r, result);
        return payload::truth(result);
    }
}

} // namespace tolm::cog::vm
