#pragma once

#include "cog/ast/visitor.hpp"
#include "cog/ir/printer.hpp"

namespace tolm::cog::stages::generate_code {

// Generates the store into an assignment target, the value already on the
// stack.
class lvalue_expression_visitor : public ast::visitor {
public:
    lvalue_expression_visitor(ir::printer& printer, diagnostics::report& report);

    void visit_identifier_expression(ast::identifier_expression& n) override;
    void visit_subscript_expression(ast::subscript_expression& n) override;

private:
    ir::printer& printer;
};

} // namespace tolm::cog::stages::generate_code
