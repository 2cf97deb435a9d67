/*
 * Holds the values written in a symbols section as word, integer or float nodes; sharing the
 * symbol_field base lets an extension such as valued_extension point to any of them.
 */
#pragma once

#include "cog/ast/node.hpp"

#include <string>

namespace tolm::cog::ast {

// A bare word, such as a file name.
class string_fragment_field : public symbol_field {
public:
    std::string text;

    explicit string_fragment_field(std::string const& text) : text(text) {}
    void accept(visitor& v) override;
};

class integer_field : public symbol_field {
public:
    int value;

    explicit integer_field(int value) : value(value) {}
    void accept(visitor& v) override;
};

class float_field : public symbol_field {
public:
    float value;

    explicit float_field(float value) : value(value) {}
    void accept(visitor& v) override;
};

} // namespace tolm::cog::ast
