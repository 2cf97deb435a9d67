/*
 * Generates stack code that leaves an expression's value on top: operands first, then the
 * instruction that uses them. Assignment targets go to lvalue_expression_visitor and the left side
 * of a comma to non_valued_expression_visitor. The tree must have been through constant folding,
 * since literals are handled here only as constant-value nodes.
 */
#include "cog/stages/generate_code/expression_visitor.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/generate_code/lvalue_expression_visitor.hpp"
#include "cog/stages/generate_code/non_valued_expression_visitor.hpp"

namespace tolm::cog::stages::generate_code {

expression_visitor::expression_visitor(ir::printer& printer, diagnostics::report& report)
    : ast::visitor("Stage5::ExpressionVisitor", report), printer(printer) {}

void expression_visitor::visit_constant_value_expression(ast::constant_value_expression& n) {
    printer.constant(n.value);
}

void expression_visitor::visit_identifier_expression(ast::identifier_expression& n) {
    printer.load(n.name);
}

// The index is on the stack before loadi, which is given the name of the base.
void expression_visitor::visit_subscript_expression(ast::subscript_expression& n) {
    n.index->accept(*this);
    printer.loadi(n.base);
}

// Arguments are pushed in source order, so the last one is on top when the call runs.
void expression_visitor::visit_method_call_expression(ast::method_call_expression& n) {
    for (ast::expression* argument : *n.arguments) {
        argument->accept(*this);
    }
    printer.callv(n.name);
}

void expression_visitor::visit_unary_expression(ast::unary_expression& n) {
    n.operand->accept(*this);
    switch (n.op) {
    case ast::unary_operator::minus:
        printer.neg();
        break;
    case ast::unary_operator::logical_not:
        printer.lnot();
        break;
    // Unary plus emits nothing; the operand's value is already the result.
    default:
        break;
    }
}

// The left operand is pushed first and lies below the right one, an order that matters for
// subtraction, division, modulo and the ordered comparisons: a - b becomes load a, load b, sub.
void expression_visitor::visit_infix_expression(ast::infix_expression& n) {
    n.left->accept(*this);
    n.right->accept(*this);
    switch (n.op) {
    case ast::infix_operator::addition:
        printer.add();
        break;
    case ast::infix_operator::subtraction:
        printer.sub();
        break;
    case ast::infix_operator::multiplication:
        printer.mul();
        break;
    case ast::infix_operator::division:
        printer.div();
        break;
    case ast::infix_operator::modulo:
        printer.mod();
        break;
    case ast::infix_operator::greater:
        printer.cgt();
        break;
    case ast::infix_operator::greater_equal:
        printer.cgeq();
        break;
    case ast::infix_operator::less:
        printer.clt();
        break;
    case ast::infix_operator::less_equal:
        printer.cleq();
        break;
    case ast::infix_operator::equal:
        printer.ceq();
        break;
    case ast::infix_operator::not_equal:
        printer.cneq();
        break;
    case ast::infix_operator::bitwise_and:
        printer.band();
        break;
    case ast::infix_operator::bitwise_or:
        printer.bor();
        break;
    case ast::infix_operator::bitwise_xor:
        printer.bxor();
        break;
    // Both sides have run by now, so there is no short circuit: in a && f() the call to f happens
    // even when a is false. The same holds for logical or.
    case ast::infix_operator::logical_and:
        printer.land();
        break;
    case ast::infix_operator::logical_or:
        printer.lor();
        break;
    }
}

// The store uses up one copy of the value and the other stays as the result of the expression.
// That makes chains work: a = b = 3 gives constant 3, copy, store b, copy, store a, with a 3 still
// on the stack.
void expression_visitor::visit_assignment_expression(ast::assignment_expression& n) {
    n.value->accept(*this);
    printer.copy();
    lvalue_expression_visitor target(printer, report);
    n.target->accept(target);
}

// The left side runs for its effects alone, so just the right side's value remains.
void expression_visitor::visit_comma_expression(ast::comma_expression& n) {
    non_valued_expression_visitor left(printer, report);
    n.left->accept(left);
    n.right->accept(*this);
}

// Stands for an omitted loop condition: with true on the stack the guard falls through and the
// bottom branch is taken, so the loop ends only by a jump or return in its body.
void expression_visitor::visit_for_optional_expression(ast::for_optional_expression&) {
    printer.constant(vm::value(true));
}

void expression_visitor::visit_for_expression(ast::for_expression& n) {
    n.expr->accept(*this);
}

} // namespace tolm::cog::stages::generate_code
