/*
 * Turns statements into printer instructions in tree order. A condition goes through
 * expression_visitor, which leaves a value for the branch that follows, and an expression run only
 * for its effect goes through non_valued_expression_visitor. Labels are drawn from a counter
 * shared by reference with nested visitors, and a loop body gets a visitor with that loop's exit
 * label, so a break leaves the innermost loop.
 */
#include "cog/stages/generate_code/code_visitor.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/generate_code/expression_visitor.hpp"
#include "cog/stages/generate_code/non_valued_expression_visitor.hpp"

#include <boost/format.hpp>

namespace tolm::cog::stages::generate_code {

code_visitor::code_visitor(int& label_count, ir::printer& printer, diagnostics::report& report,
                           std::string const& break_label)
    : ast::visitor("Stage4::CodeVisitor", report), label_count(label_count), printer(printer),
      break_label(break_label) {}

// With the prefix "B" and the counter at 7 this gives "B007" and leaves 8; a counter of 1000 gives
// "B1000", since the width is only a minimum.
std::string code_visitor::generate_label(std::string const& prefix) {
    return (boost::format("%s%03d") % prefix % label_count++).str();
}

void code_visitor::valued(ast::node& n) {
    expression_visitor v(printer, report);
    n.accept(v);
}

void code_visitor::non_valued(ast::node& n) {
    non_valued_expression_visitor v(printer, report);
    n.accept(v);
}

// The break label is fixed for a visitor's lifetime, so the body needs a new one; the enclosing
// loop's label is in force again once it is done.
void code_visitor::loop_body(ast::statement& body, std::string const& exit_label) {
    code_visitor v(label_count, printer, report, exit_label);
    body.accept(v);
}

void code_visitor::visit_compound_statement(ast::compound_statement& n) {
    for (ast::statement* s : *n.statements) {
        s->accept(*this);
    }
}

void code_visitor::visit_empty_statement(ast::empty_statement&) {}

void code_visitor::visit_expression_statement(ast::expression_statement& n) {
    non_valued(*n.expr);
}

void code_visitor::visit_break_statement(ast::break_statement&) {
    printer.jmp(break_label);
}

void code_visitor::visit_return_statement(ast::return_statement&) {
    printer.ret();
}

void code_visitor::visit_call_statement(ast::call_statement& n) {
    printer.jal(n.label);
}

// The label is drawn before the body is visited, so an outer if has a lower number than those
// inside it.
void code_visitor::visit_if_statement(ast::if_statement& n) {
    std::string const end = generate_label("B");
    valued(*n.condition);
    printer.bf(end);
    n.body->accept(*this);
    printer.label(end);
}

void code_visitor::visit_if_else_statement(ast::if_else_statement& n) {
    std::string const otherwise = generate_label("B");
    std::string const end = generate_label("B");
    valued(*n.condition);
    printer.bf(otherwise);
    n.then_body->accept(*this);
    // Without this jump the then branch would run on into the else branch.
    printer.jmp(end);
    printer.label(otherwise);
    n.else_body->accept(*this);
    printer.label(end);
}

// The condition is generated twice: once as a guard that skips the loop, once at the bottom to
// repeat it. A pass thus needs only the one branch back to the top, which lies after the guard.
void code_visitor::visit_while_statement(ast::while_statement& n) {
    std::string const top = generate_label("L");
    std::string const end = generate_label("L");
    valued(*n.condition);
    printer.bf(end);
    printer.label(top);
    loop_body(*n.body, end);
    valued(*n.condition);
    printer.bt(top);
    printer.label(end);
}

// No guard comes before the top label, so the body runs at least once. A break skips the condition
// as well.
void code_visitor::visit_do_statement(ast::do_statement& n) {
    std::string const top = generate_label("L");
    std::string const end = generate_label("L");
    printer.label(top);
    loop_body(*n.body, end);
    valued(*n.condition);
    printer.bt(top);
    printer.label(end);
}

// The step comes after the body and before the second test, and a break jumps past both. An
// omitted condition still generates a value, a constant true, so the branches need no special
// case.
void code_visitor::visit_for_statement(ast::for_statement& n) {
    std::string const top = generate_label("L");
    std::string const end = generate_label("L");
    non_valued(*n.initializer);
    valued(*n.condition);
    printer.bf(end);
    printer.label(top);
    loop_body(*n.body, end);
    non_valued(*n.step);
    valued(*n.condition);
    printer.bt(top);
    printer.label(end);
}

void code_visitor::visit_labeled_statement(ast::labeled_statement& n) {
    // Placed before the body, so that a call statement's jal to this name starts at the body's
    // first instruction.
    printer.label(n.label);
    n.body->accept(*this);
}

} // namespace tolm::cog::stages::generate_code
