#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "cog/vm/type.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace tolm::cog::vm {

// The tagged value that scripts compute with: void, integer, float, boolean,
// string or vector. A string value refers to text kept elsewhere (the
// script's symbol table); it never owns it. Entity ids travel as integers.
//
// The kind comes first, then the payload, 16 bytes in all: the text
// reference is kept as its bytes, so that the payload needs no more than
// 4-byte alignment.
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
        std::memcpy(data.text, &v, sizeof v);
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

    // A float is truncated toward zero, saturating outside the 32-bit range;
    // a NaN gives 0.
    explicit operator int() const {
        if (kind == type::integer) [[likely]] {
            return data.integer;
        }
        switch (kind) {
        case type::floating:
            return truncate(data.floating);
        case type::boolean:
            return data.boolean ? 1 : 0;
        default:
            return -1;
        }
    }

    explicit operator utility::entity_id() const { return utility::entity_id(static_cast<int>(*this)); }

    explicit operator float() const {
        if (kind == type::floating) [[likely]] {
            return data.floating;
        }
        switch (kind) {
        case type::integer:
            return static_cast<float>(data.integer);
        case type::boolean:
            return data.boolean ? 1.0f : 0.0f;
        default:
            return 0.0f;
        }
    }

    explicit operator bool() const {
        switch (kind) {
        case type::integer:
            return data.integer != 0;
        case type::floating:
            return data.floating != 0.0f;
        case type::boolean:
            return data.boolean;
        case type::string:
        case type::vector:
            return true;
        default:
            return false;
        }
    }

    explicit operator char const*() const {
        if (kind != type::string) {
            return empty_text;
        }
        char const* text;
        std::memcpy(&text, data.text, sizeof text);
        return text;
    }

    explicit operator math::vector<3u, float>() const {
        if (kind == type::vector) {
            return math::vector<3u, float>(data.vector[0], data.vector[1], data.vector[2]);
        }
        return math::vector<3u, float>();
    }

private:
    // The one text of every value that is not a string.
    static constexpr char empty_text[] = "";

    static int truncate(float f) {
        if (std::isnan(f)) {
            return 0;
        }
        if (f >= 2147483648.0f) {
            return std::numeric_limits<int>::max();
        }
        if (f <= -2147483648.0f) {
            return std::numeric_limits<int>::min();
        }
        return static_cast<int>(f);
    }

    type kind;
    union {
        int integer;
        float floating;
        bool boolean;
        unsigned char text[sizeof(char const*)];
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
