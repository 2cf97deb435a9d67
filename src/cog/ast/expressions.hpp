/*
 * Defines the expression nodes of the syntax tree, from literals and names up to calls, operators
 * and assignments. Literals and names hold their data by value, while composite nodes hold raw
 * pointers to children that they never delete, so those children must outlive them. Each class
 * overrides accept, through which a visitor learns the concrete type. The source location is not a
 * constructor argument and has to be set after construction.
 */
#pragma once

#include "cog/ast/node.hpp"
#include "cog/ast/operators.hpp"
#include "cog/vm/value.hpp"

#include <string>
#include <vector>

namespace tolm::cog::ast {

// The contents of a double-quoted literal, escapes resolved.
class string_literal_expression : public expression {
public:
    std::string text;

    explicit string_literal_expression(std::string const& text) : text(text) {}
    void accept(visitor& v) override;
};

class integer_literal_expression : public expression {
public:
    int value;

    explicit integer_literal_expression(int value) : value(value) {}
    void accept(visitor& v) override;
};

class float_literal_expression : public expression {
public:
    float value;

    explicit float_literal_expression(float value) : value(value) {}
    void accept(visitor& v) override;
};

class vector_literal_expression : public expression {
public:
    // The components are plain floats rather than child expressions, so a vector literal cannot
    // contain a name or a calculation.
    float x;
    float y;
    float z;

    vector_literal_expression(float x, float y, float z) : x(x), y(y), z(z) {}
    void accept(visitor& v) override;
};

// A value computed at compile time; made by constant folding, never parsed.
class constant_value_expression : public expression {
public:
    vm::value value;

    explicit constant_value_expression(vm::value value) : value(value) {}
    void accept(visitor& v) override;
};

class identifier_expression : public expression {
public:
    std::string name;

    explicit identifier_expression(std::string const& name) : name(name) {}
    void accept(visitor& v) override;
};

// name[index]: an element of the array that starts at the named symbol.
class subscript_expression : public expression {
public:
    // The base is a name and not an expression, so only a named symbol can be indexed, never the
    // result of a call or of another subscript.
    std::string base;
    expression* index;

    subscript_expression(std::string const& base, expression* index) : base(base), index(index) {}
    void accept(visitor& v) override;
};

// A verb call.
class method_call_expression : public expression {
public:
    std::string name;
    // Points to a list kept elsewhere, so copying the pointer shares the list, and changes to it
    // show in this node.
    std::vector<expression*>* arguments;

    method_call_expression(std::string const& name, std::vector<expression*>* arguments)
        : name(name), arguments(arguments) {}
    void accept(visitor& v) override;
};

class unary_expression : public expression {
public:
    expression* operand;
    unary_operator op;

    unary_expression(expression* operand, unary_operator op) : operand(operand), op(op) {}
    void accept(visitor& v) override;
};

class infix_expression : public expression {
public:
    expression* left;
    expression* right;
    infix_operator op;

    infix_expression(expression* left, expression* right, infix_operator op)
        : left(left), right(right), op(op) {}
    void accept(visitor& v) override;
};

class assignment_expression : public expression {
public:
    // The type admits any expression, so this class does not itself limit targets to names and
    // subscripts.
    expression* target;
    expression* value;

    assignment_expression(expression* target, expression* value) : target(target), value(value) {}
    void accept(visitor& v) override;
};

class comma_expression : public expression {
public:
    expression* left;
    expression* right;

    comma_expression(expression* left, expression* right) : left(left), right(right) {}
    void accept(visitor& v) override;
};

// An empty clause of a "for" header.
class for_optional_expression : public node {
public:
    // This derives from node and not from expression, so a clause cannot be used as an operand. A
    // pointer to this class can hold either an empty clause or a for_expression, and accept tells
    // them apart.
    for_optional_expression() = default;
    void accept(visitor& v) override;
};

// A clause of a "for" header holding an expression.
class for_expression : public for_optional_expression {
public:
    expression* expr;

    explicit for_expression(expression* expr) : expr(expr) {}
    void accept(visitor& v) override;
};

} // namespace tolm::cog::ast
