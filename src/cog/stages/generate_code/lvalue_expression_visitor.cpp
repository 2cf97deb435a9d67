/*
 * Emits the store half of an assignment, for plain variables and for elements. The caller must
 * have generated the value first.
 */
#include "cog/stages/generate_code/lvalue_expression_visitor.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/generate_code/expression_visitor.hpp"

namespace tolm::cog::stages::generate_code {

lvalue_expression_visitor::lvalue_expression_visitor(ir::printer& printer, diagnostics::report& report)
    : ast::visitor("Stage5::LvalueExpressionVisitor", report), printer(printer) {}

void lvalue_expression_visitor::visit_identifier_expression(ast::identifier_expression& n) {
    printer.store(n.name);
}

// The index is generated after the value and lies above it: a[i] = 5 ends in load i, storei a.
void lvalue_expression_visitor::visit_subscript_expression(ast::subscript_expression& n) {
    expression_visitor index(printer, report);
    n.index->accept(index);
    printer.storei(n.base);
}

} // namespace tolm::cog::stages::generate_code
