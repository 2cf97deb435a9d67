/*
 * Gathers label names into a set owned by the caller, walking into every nested body but ignoring
 * expressions and simple statements. It runs as a pass of its own because declarations of messages
 * and call statements are checked against the complete set, and either may come before the label.
 */
#include "cog/stages/semantic_analysis/label_visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/lower_case.hpp"

namespace tolm::cog::stages::semantic_analysis {

label_visitor::label_visitor(std::unordered_set<std::string>& labels, diagnostics::report& report)
    : ast::visitor("Stage2::LabelVisitor", report), labels(labels) {}

void label_visitor::visit_compound_statement(ast::compound_statement& n) {
    for (ast::statement* s : *n.statements) {
        s->accept(*this);
    }
}

void label_visitor::visit_empty_statement(ast::empty_statement&) {}

void label_visitor::visit_expression_statement(ast::expression_statement&) {}

void label_visitor::visit_break_statement(ast::break_statement&) {}

void label_visitor::visit_return_statement(ast::return_statement&) {}

void label_visitor::visit_call_statement(ast::call_statement&) {}

void label_visitor::visit_if_statement(ast::if_statement& n) {
    // Labels in nested bodies are collected too, although code_visitor reports them, so that calls
    // of them still find a name.
    n.body->accept(*this);
}

void label_visitor::visit_if_else_statement(ast::if_else_statement& n) {
    n.then_body->accept(*this);
    n.else_body->accept(*this);
}

void label_visitor::visit_while_statement(ast::while_statement& n) {
    n.body->accept(*this);
}

void label_visitor::visit_do_statement(ast::do_statement& n) {
    n.body->accept(*this);
}

void label_visitor::visit_for_statement(ast::for_statement& n) {
    n.body->accept(*this);
}

void label_visitor::visit_labeled_statement(ast::labeled_statement& n) {
    // Lower-casing comes before the insertion, so "Start" and "start" clash as one label.
    lower_case(n.label);
    if (!labels.insert(n.label).second) {
        diagnostics::helper::label_redefinition(report, name, n.label, n.location);
    }
    // The labeled statement may itself hold further labels, so the walk goes on even after a
    // redefinition.
    n.body->accept(*this);
}

} // namespace tolm::cog::stages::semantic_analysis
