/*
 * Walks the statements of the code section, typing each expression through a fresh
 * expression_visitor and reporting misuse of break, call and labels. Whether a statement lies in a
 * loop or a block is fixed for the life of a visitor, so entering a body creates a new one. All of
 * them share the symbol table, the label set and the report, so a variable declared implicitly in
 * one body is known in the statements after it. The label set must be complete beforehand, since a
 * call may name a label further down.
 */
#include "cog/stages/semantic_analysis/code_visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/expression_visitor.hpp"
#include "cog/stages/semantic_analysis/lower_case.hpp"

namespace tolm::cog::stages::semantic_analysis {

code_visitor::code_visitor(symbols::symbol_table& symbols, constant_table const& constants,
                           verbs::verb_table const& verbs, std::unordered_set<std::string>& labels,
                           diagnostics::report& report, bool inside_loop, bool inside_block)
    : ast::visitor("Stage2::CodeVisitor", report), symbols(symbols), constants(constants), verbs(verbs),
      labels(labels), inside_loop(inside_loop), inside_block(inside_block) {}

vm::type code_visitor::type_of(ast::node& n) {
    expression_visitor v(symbols, constants, verbs, report);
    n.accept(v);
    return v.get_result_type();
}

void code_visitor::check_condition(ast::node& condition) {
    vm::type const type = type_of(condition);
    if (type == vm::type::none) {
        diagnostics::helper::illegal_void_result(report, name, condition.location);
    } else if (type != vm::type::boolean) {
        diagnostics::helper::result_not_boolean(report, name, condition.location);
    }
}

// Always marks the body as inside a block; the caller decides about the loop, passing its own
// inside_loop on for an if and true for a loop.
void code_visitor::visit_nested(ast::statement& body, bool loop) {
    code_visitor v(symbols, constants, verbs, labels, report, loop, true);
    body.accept(v);
}

void code_visitor::visit_compound_statement(ast::compound_statement& n) {
    for (ast::statement* s : *n.statements) {
        // The same visitor goes on, so braces alone do not count as a block for labels.
        s->accept(*this);
    }
}

void code_visitor::visit_empty_statement(ast::empty_statement&) {}

void code_visitor::visit_expression_statement(ast::expression_statement& n) {
    // The type is dropped on purpose: a verb without a result is legal as a statement.
    type_of(*n.expr);
}

void code_visitor::visit_break_statement(ast::break_statement& n) {
    if (!inside_loop) {
        diagnostics::helper::break_outside_loop(report, name, n.location);
    }
}

void code_visitor::visit_return_statement(ast::return_statement&) {}

void code_visitor::visit_call_statement(ast::call_statement& n) {
    // label_visitor stored the labels in lower case, so the lookup needs the same form.
    lower_case(n.label);
    if (!labels.contains(n.label)) {
        diagnostics::helper::call_to_unused_label(report, name, n.label, n.location);
    }
}

void code_visitor::visit_if_statement(ast::if_statement& n) {
    check_condition(*n.condition);
    visit_nested(*n.body, inside_loop);
}

void code_visitor::visit_if_else_statement(ast::if_else_statement& n) {
    check_condition(*n.condition);
    visit_nested(*n.then_body, inside_loop);
    visit_nested(*n.else_body, inside_loop);
}

void code_visitor::visit_while_statement(ast::while_statement& n) {
    check_condition(*n.condition);
    visit_nested(*n.body, true);
}

void code_visitor::visit_do_statement(ast::do_statement& n) {
    check_condition(*n.condition);
    visit_nested(*n.body, true);
}

void code_visitor::visit_for_statement(ast::for_statement& n) {
    type_of(*n.initializer);
    // An omitted condition passes, as for_optional_expression types as boolean.
    check_condition(*n.condition);
    type_of(*n.step);
    visit_nested(*n.body, true);
}

void code_visitor::visit_labeled_statement(ast::labeled_statement& n) {
    // The label is in the set all the same, so calls of it are not reported as well.
    if (inside_block) {
        diagnostics::helper::label_inside_block(report, name, n.label, n.location);
    }
    n.body->accept(*this);
}

} // namespace tolm::cog::stages::semantic_analysis
