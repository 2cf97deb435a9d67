/*
 * Implements the operators that scripts apply to values. The binary arithmetic and comparison
 * operators pick a common kind from the tags of both sides, convert both operands to it and wrap
 * the result in a new value; remainder and the bitwise operators go straight to integers. No
 * operand is rejected, because the conversions of value supply a fallback for kinds that have none
 * of their own. Nothing here keeps state or changes an operand.
 */
#include "cog/vm/value.hpp"

#include <cstdint>

namespace tolm::cog::vm {

namespace {

// Two's complement arithmetic: the unsigned result converts back modulo 2^32.
int wrap(std::uint32_t v) {
    return static_cast<int>(v);
}

bool is_float(value const& l, value const& r) {
    return l.get_type() == type::floating || r.get_type() == type::floating;
}

// A string, vector or void operand counts as -1 on the integer path but as 0 on the float path:
// such a value plus 1 gives 0, while plus 1.0 it gives 1.0.
template <typename FloatOp, typename IntOp>
value arithmetic(value const& l, value const& r, FloatOp float_op, IntOp int_op) {
    if (is_float(l, r)) {
        return value(float_op(static_cast<float>(l), static_cast<float>(r)));
    }
    return value(int_op(static_cast<int>(l), static_cast<int>(r)));
}

// The operation returns bool, which selects the boolean constructor of value whichever path ran.
template <typename Op>
value ordering(value const& l, value const& r, Op op) {
    if (is_float(l, r)) {
        return value(op(static_cast<float>(l), static_cast<float>(r)));
    }
    return value(op(static_cast<int>(l), static_cast<int>(r)));
}

// Float, integer or boolean: the first of these kinds on either side decides.
template <typename Op>
value equality(value const& l, value const& r, Op op) {
    auto const has = [&](type t) { return l.get_type() == t || r.get_type() == t; };
    if (has(type::floating)) {
        return value(op(static_cast<float>(l), static_cast<float>(r)));
    }
    // An integer outranks a boolean, so true == 2 compares 1 with 2 and gives false, although both
    // sides are true as conditions.
    if (has(type::integer)) {
        return value(op(static_cast<int>(l), static_cast<int>(r)));
    }
    if (has(type::boolean)) {
        return value(op(static_cast<bool>(l), static_cast<bool>(r)));
    }
    // The operation is not run here, so two strings with the same text give false under both ==
    // and !=.
    return value(false);
}

} // namespace

value operator+(value const& l, value const& r) {
    return arithmetic(
        l, r, [](float a, float b) { return a + b; },
        [](int a, int b) { return wrap(std::uint32_t(a) + std::uint32_t(b)); });
}

value operator-(value const& l, value const& r) {
    return arithmetic(
        l, r, [](float a, float b) { return a - b; },
        [](int a, int b) { return wrap(std::uint32_t(a) - std::uint32_t(b)); });
}

value operator*(value const& l, value const& r) {
    return arithmetic(
        l, r, [](float a, float b) { return a * b; },
        [](int a, int b) { return wrap(std::uint32_t(a) * std::uint32_t(b)); });
}

value operator/(value const& l, value const& r) {
    return arithmetic(
        l, r, [](float a, float b) { return a / b; },
        [](int a, int b) {
            if (b == 0) {
                return 0;
            }
            // Dividing the smallest integer by -1 overflows, which is undefined for int; negating
            // in unsigned arithmetic wraps instead.
            if (b == -1) {
                return wrap(0u - std::uint32_t(a));
            }
            return a / b;
        });
}

value operator%(value const& l, value const& r) {
    // Floats are truncated before the remainder is taken: 7.9 % 3 becomes 7 % 3, which is 1.
    int const a = static_cast<int>(l);
    int const b = static_cast<int>(r);
    if (b == 0 || b == -1) {
        return value(0);
    }
    return value(a % b);
}

value operator&(value const& l, value const& r) {
    return value(static_cast<int>(l) & static_cast<int>(r));
}

value operator|(value const& l, value const& r) {
    return value(static_cast<int>(l) | static_cast<int>(r));
}

value operator^(value const& l, value const& r) {
    return value(static_cast<int>(l) ^ static_cast<int>(r));
}

value operator>(value const& l, value const& r) {
    return ordering(l, r, [](auto a, auto b) { return a > b; });
}

value operator>=(value const& l, value const& r) {
    return ordering(l, r, [](auto a, auto b) { return a >= b; });
}

value operator<(value const& l, value const& r) {
    return ordering(l, r, [](auto a, auto b) { return a < b; });
}

value operator<=(value const& l, value const& r) {
    return ordering(l, r, [](auto a, auto b) { return a <= b; });
}

value operator==(value const& l, value const& r) {
    return equality(l, r, [](auto a, auto b) { return a == b; });
}

value operator!=(value const& l, value const& r) {
    return equality(l, r, [](auto a, auto b) { return a != b; });
}

value operator&&(value const& l, value const& r) {
    // With plain bools the && below is the built-in one; applied to the values themselves it would
    // call this operator again.
    bool const a = static_cast<bool>(l);
    bool const b = static_cast<bool>(r);
    return value(a && b);
}

value operator||(value const& l, value const& r) {
    bool const a = static_cast<bool>(l);
    bool const b = static_cast<bool>(r);
    return value(a || b);
}

value operator-(value const& v) {
    if (v.get_type() == type::floating) {
        return value(-static_cast<float>(v));
    }
    // A boolean true gives -1, and a string gives 1, the negation of its fallback -1.
    return value(wrap(0u - std::uint32_t(static_cast<int>(v))));
}

value operator!(value const& v) {
    return value(!static_cast<bool>(v));
}

value operator+(value const& v) {
    return v;
}

} // namespace tolm::cog::vm
