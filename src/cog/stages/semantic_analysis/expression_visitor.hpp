#pragma once

#include "cog/ast/visitor.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/type.hpp"

namespace tolm::cog::stages::semantic_analysis {

// Gives one expression its result type, checking its operands, verb calls
// and assignment targets and lower-casing its names in the tree. A variable
// used without a declaration is declared as an implicit "int".
class expression_visitor : public ast::visitor {
public:
    expression_visitor(symbols::symbol_table& symbols, constant_table const& constants,
                       verbs::verb_table const& verbs, diagnostics::report& report);

    vm::type get_result_type() const { return result_type; }

    void visit_string_literal_expression(ast::string_literal_expression& n) override;
    void visit_integer_literal_expression(ast::integer_literal_expression& n) override;
    void visit_float_literal_expression(ast::float_literal_expression& n) override;
    void visit_vector_literal_expression(ast::vector_literal_expression& n) override;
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
    // The type of a subexpression, by a fresh visitor.
    vm::type type_of(ast::node& n);
    // As type_of, reporting a void result at the node and reading it as an
    // integer.
    vm::type valued_type_of(ast::node& n);

    symbols::symbol_table& symbols;
    constant_table const& constants;
    verbs::verb_table const& verbs;
    vm::type result_type = vm::type::none;
};

} // namespace tolm::cog::stages::semantic_analysis
