#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "cog/vm/type.hpp"

namespace tolm::cog::vm {

// The tagged value that scripts compute with: void, integer, float, boolean,
// string or vector. A string value refers to text kept elsewhere (the
// script's symbol table); it never owns it. Entity ids travel as integers.
class value {
public:
    value() : kind(type::none) { data.vector[0] = data.vector[1] = data.vector[2] = 0.0f; }
    value(int v) : value() {
        kind = type::integer;
        data.integer = v;
    }
    value(float v) : value() {
        kind = type::floating;
        data.floating = v;
    }
    value(bool v) : value() {
        kind = type::boolean;
        data.boolean = v;
    }
    // Keeps the reference; the text is not copied.
    value(char const* v) : value() {
        kind = type::string;
        data.string = v;
    }
    value(math::vector<3u, float> const& v) : value() {
        kind = type::vector;
        data.vector[0] = v.x();
        data.vector[1] = v.y();
        data.vector[2] = v.z();
    }
    value(utility::entity_id id) : value(static_cast<int>(id)) {}

    type get_type() const { return kind; }

    // The conversions never fail. Kinds without a conversion of their own
    // give -1, 0, false, "" or (0, 0, 0).
    explicit operator int() const;
    explicit operator utility::entity_id() const { return utility::entity_id(static_cast<int>(*this)); }
    explicit operator float() const;
    explicit operator bool() const;
    explicit operator char const*() const;
    explicit operator math::vector<3u, float>() const;

private:
    type kind;
    union {
        int integer;
        float floating;
        bool boolean;
        char const* string;
        float vector[3];
    } data;
};

// Arithmetic: float when either side is a float, else 32-bit integers with
// wrap-around. An integer division or remainder by zero gives 0; the
// smallest integer divided by -1 gives itself, and its remainder is 0.
value operator+(value const& l, value const& r);
value operator-(value const& l, value const& r);
value operator*(value const& l, value const& r);
value operator/(value const& l, value const& r);
// Always an integer, the remainder taking the sign of the left side.
value operator%(value const& l, value const& r);

// Always integers.
value operator&(value const& l, value const& r);
value operator|(value const& l, value const& r);
value operator^(value const& l, value const& r);

// Always booleans: floats when either side is a float, else integers.
value operator>(value const& l, value const& r);
value operator>=(value const& l, value const& r);
value operator<(value const& l, value const& r);
value operator<=(value const& l, value const& r);

// Always booleans, compared as floats, integers or truth values, whichever
// kind appears first in that order; two values of none of those kinds are
// neither equal nor unequal.
value operator==(value const& l, value const& r);
value operator!=(value const& l, value const& r);

// The truth of both sides, both already computed: no short circuit.
value operator&&(value const& l, value const& r);
value operator||(value const& l, value const& r);

// Minus negates a float and otherwise gives the wrapped negated integer.
value operator-(value const& v);
value operator!(value const& v);
value operator+(value const& v);

} // namespace tolm::cog::vm
