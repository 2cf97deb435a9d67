/*
 * Walks the statements of a tree and hands their expressions to an expression_visitor, which may
 * swap nodes in place. Nested statements are visited with this same visitor, since it keeps no
 * state from one statement to the next.
 */
#include "cog/stages/constant_folding/code_visitor.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/constant_folding/expression_visitor.hpp"

namespace tolm::cog::stages::constant_folding {

code_visitor::code_visitor(ast::factory& factory, symbols::symbol_table& symbols,
                           constant_table const& constants, diagnostics::report& report)
    : ast::visitor("Stage3::CodeVisitor", report), factory(factory), symbols(symbols), constants(constants) {}

// A new visitor is made for each call because its constant flag, once set, is never cleared.
void code_visitor::fold(ast::expression*& slot) {
    expression_visitor(factory, symbols, constants, report).fold(slot);
}

// The part is visited directly, not through a slot, so its own node stays in the loop and only the
// expression inside it can be replaced. An omitted part is left as it is.
void code_visitor::fold(ast::for_optional_expression& part) {
    expression_visitor v(factory, symbols, constants, report);
    part.accept(v);
}

void code_visitor::visit_compound_statement(ast::compound_statement& n) {
    for (ast::statement* s : *n.statements) {
        s->accept(*this);
    }
}

void code_visitor::visit_empty_statement(ast::empty_statement&) {}

void code_visitor::visit_expression_statement(ast::expression_statement& n) {
    fold(n.expr);
}

void code_visitor::visit_break_statement(ast::break_statement&) {}

void code_visitor::visit_return_statement(ast::return_statement&) {}

void code_visitor::visit_call_statement(ast::call_statement&) {}

void code_visitor::visit_if_statement(ast::if_statement& n) {
    fold(n.condition);
    n.body->accept(*this);
}

void code_visitor::visit_if_else_statement(ast::if_else_statement& n) {
    fold(n.condition);
    n.then_body->accept(*this);
    n.else_body->accept(*this);
}

void code_visitor::visit_while_statement(ast::while_statement& n) {
    fold(n.condition);
    n.body->accept(*this);
}

void code_visitor::visit_do_statement(ast::do_statement& n) {
    fold(n.condition);
    n.body->accept(*this);
}

// This order is not the order of execution; it only decides when each part's string literals reach
// the symbol table.
void code_visitor::visit_for_statement(ast::for_statement& n) {
    fold(*n.condition);
    fold(*n.step);
    fold(*n.initializer);
    n.body->accept(*this);
}

void code_visitor::visit_labeled_statement(ast::labeled_statement& n) {
    n.body->accept(*this);
}

} // namespace tolm::cog::stages::constant_folding
