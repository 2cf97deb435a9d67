/*
 * Declares the statement walk of constant folding. The visitor holds nothing but references
 * besides its base, so one instance can serve a whole code section, and the factory, symbol table
 * and constants must outlive it.
 */
#pragma once

#include "cog/ast/factory.hpp"
#include "cog/ast/visitor.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"

namespace tolm::cog::stages::constant_folding {

// Folds the expressions of every statement. Code is never removed: a
// constant condition is replaced by its value and its branches stay.
class code_visitor : public ast::visitor {
public:
    code_visitor(ast::factory& factory, symbols::symbol_table& symbols, constant_table const& constants,
                 diagnostics::report& report);

    void visit_compound_statement(ast::compound_statement& n) override;
    void visit_empty_statement(ast::empty_statement& n) override;
    void visit_expression_statement(ast::expression_statement& n) override;
    void visit_break_statement(ast::break_statement& n) override;
    void visit_return_statement(ast::return_statement& n) override;
    void visit_call_statement(ast::call_statement& n) override;
    void visit_if_statement(ast::if_statement& n) override;
    void visit_if_else_statement(ast::if_else_statement& n) override;
    void visit_while_statement(ast::while_statement& n) override;
    void visit_do_statement(ast::do_statement& n) override;
    void visit_for_statement(ast::for_statement& n) override;
    void visit_labeled_statement(ast::labeled_statement& n) override;

private:
    // Takes the parent's pointer by reference, so that a constant result can take the node's place
    // in the tree.
    void fold(ast::expression*& slot);
    // Chosen for the three parts of a for statement, whose wrapper nodes are kept.
    void fold(ast::for_optional_expression& part);

    // Makes the nodes that replace constant expressions.
    ast::factory& factory;
    // Takes in the text of string literals met while folding.
    symbols::symbol_table& symbols;
    constant_table const& constants;
};

} // namespace tolm::cog::stages::constant_folding
