/*
 * Walks an expression for its side effects alone: verb calls and assignments produce code, while
 * operators, commas and subscripts merely pass the walk on to their operands. Where a value is
 * needed after all, the walk hands over to a fresh expression_visitor on the same printer, so the
 * order of the accept calls is the order of the output.
 */
#include "cog/stages/generate_code/non_valued_expression_visitor.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/generate_code/expression_visitor.hpp"
#include "cog/stages/generate_code/lvalue_expression_visitor.hpp"

namespace tolm::cog::stages::generate_code {

non_valued_expression_visitor::non_valued_expression_visitor(ir::printer& printer,
                                                             diagnostics::report& report)
    : ast::visitor("Stage5::NonvaluedExpressionVisitor", report), printer(printer) {}

void non_valued_expression_visitor::visit_constant_value_expression(ast::constant_value_expression&) {}

void non_valued_expression_visitor::visit_identifier_expression(ast::identifier_expression&) {}

void non_valued_expression_visitor::visit_subscript_expression(ast::subscript_expression& n) {
    n.index->accept(*this);
}

void non_valued_expression_visitor::visit_method_call_expression(ast::method_call_expression& n) {
    expression_visitor arguments(printer, report);
    // Arguments are used by the verb, so they are generated as values, left to right, ahead of the
    // call itself.
    for (ast::expression* argument : *n.arguments) {
        argument->accept(arguments);
    }
    printer.call(n.name);
}

void non_valued_expression_visitor::visit_unary_expression(ast::unary_expression& n) {
    n.operand->accept(*this);
}

// The operator is dropped: in "a + f(b)" the left side gives nothing and the right side still
// generates b and the call of f.
void non_valued_expression_visitor::visit_infix_expression(ast::infix_expression& n) {
    n.left->accept(*this);
    n.right->accept(*this);
}

void non_valued_expression_visitor::visit_assignment_expression(ast::assignment_expression& n) {
    // The value's code has to come before the target's.
    expression_visitor value(printer, report);
    n.value->accept(value);
    lvalue_expression_visitor target(printer, report);
    n.target->accept(target);
}

void non_valued_expression_visitor::visit_comma_expression(ast::comma_expression& n) {
    n.left->accept(*this);
    n.right->accept(*this);
}

void non_valued_expression_visitor::visit_for_optional_expression(ast::for_optional_expression&) {}

void non_valued_expression_visitor::visit_for_expression(ast::for_expression& n) {
    n.expr->accept(*this);
}

} // namespace tolm::cog::stages::generate_code
