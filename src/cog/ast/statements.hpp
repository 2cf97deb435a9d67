/*
 * Defines the statement nodes of the syntax tree, which keep what a walker needs: child nodes,
 * conditions and label names. Children are held as raw pointers that no class here deletes, so
 * whoever allocates the nodes must keep them alive for as long as the tree is walked. Jumps stay
 * symbolic, as a label is a string and not a pointer to the labelled node.
 */
#pragma once

#include "cog/ast/expressions.hpp"
#include "cog/ast/node.hpp"

#include <string>
#include <vector>

namespace tolm::cog::ast {

// A brace block.
class compound_statement : public statement {
public:
    // A pointer to a separately allocated list, which has to live as long as the node does.
    std::vector<statement*>* statements;

    explicit compound_statement(std::vector<statement*>* statements) : statements(statements) {}
    void accept(visitor& v) override;
};

// A lone ";".
class empty_statement : public statement {
public:
    void accept(visitor& v) override;
};

class expression_statement : public statement {
public:
    expression* expr;

    explicit expression_statement(expression* expr) : expr(expr) {}
    void accept(visitor& v) override;
};

class break_statement : public statement {
public:
    void accept(visitor& v) override;
};

// "return" or "stop".
class return_statement : public statement {
public:
    // Has no field for a value or for the word that was written, so a walker cannot tell the two
    // forms apart.
    void accept(visitor& v) override;
};

// "call label": runs the code at the label as a subroutine.
class call_statement : public statement {
public:
    // Kept by name, so a call can be built before the statement that defines its label exists.
    std::string label;

    explicit call_statement(std::string const& label) : label(label) {}
    void accept(visitor& v) override;
};

class if_statement : public statement {
public:
    expression* condition;
    statement* body;

    if_statement(expression* condition, statement* body) : condition(condition), body(body) {}
    void accept(visitor& v) override;
};

// Not derived from if_statement: a walker that overrides only visit_if_statement leaves this form
// to default_action.
class if_else_statement : public statement {
public:
    expression* condition;
    statement* then_body;
    statement* else_body;

    if_else_statement(expression* condition, statement* then_body, statement* else_body)
        : condition(condition), then_body(then_body), else_body(else_body) {}
    void accept(visitor& v) override;
};

class while_statement : public statement {
public:
    expression* condition;
    statement* body;

    while_statement(expression* condition, statement* body) : condition(condition), body(body) {}
    void accept(visitor& v) override;
};

class do_statement : public statement {
public:
    statement* body;
    expression* condition;

    // Takes the body before the condition, the reverse of while_statement.
    do_statement(statement* body, expression* condition) : body(body), condition(condition) {}
    void accept(visitor& v) override;
};

class for_statement : public statement {
public:
    for_optional_expression* initializer;
    for_optional_expression* condition;
    for_optional_expression* step;
    statement* body;

    for_statement(for_optional_expression* initializer, for_optional_expression* condition,
                  for_optional_expression* step, statement* body)
        : initializer(initializer), condition(condition), step(step), body(body) {}
    void accept(visitor& v) override;
};

// "label: statement"; a message handler when the label names a message.
class labeled_statement : public statement {
public:
    std::string label;
    statement* body;

    labeled_statement(std::string const& label, statement* body) : label(label), body(body) {}
    void accept(visitor& v) override;
};

} // namespace tolm::cog::ast
