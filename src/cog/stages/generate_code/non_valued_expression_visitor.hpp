#pragma once

#include "cog/ast/visitor.hpp"
#include "cog/ir/printer.hpp"

namespace tolm::cog::stages::generate_code {

// Generates an expression whose value is not used: it leaves nothing on the
// stack, and a verb call in it records where a suspension resumes.
class non_valued_expression_visitor : public ast::visitor {
public:
    non_valued_expression_visitor(ir::printer& printer, diagnostics::report& report);

    void visit_constant_value_expression(ast::constant_value_expression& n) override;
    void visit_identifier_expression(ast::identifier_expression& n) override;
    void visit_subscript_expression(ast::subscript_expression& n) override;
    void visit_method_call_expression(ast::method_call_expression& n) override;
    void visit_unary_expression(ast::unary_expression& n) override;
    void visit_infix_expression(ast::infix_expression& n) override;
    void visit_assignment_expression(ast::assignment_expression& n) override;
    void visit_comma_expression(ast::comma_expression& n) override;
    void visit_for_optional_expression(ast::for_optional_expression& n) override;
    void visit_for_expression(ast::for_expression& n) override;

private:
    ir::printer& printer;
};

} // namespace tolm::cog::stages::generate_code
