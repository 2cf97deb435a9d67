#pragma once

#include "cog/ast/factory.hpp"
#include "cog/ast/visitor.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"
#include "cog/vm/value.hpp"

namespace tolm::cog::stages::constant_folding {

// Computes the value of an expression whose operands are all known, with
// the operators of the virtual machine, and replaces every maximal constant
// subexpression below it by a constant-value node. Whether the expression
// itself is constant is left to the caller, which replaces it.
class expression_visitor : public ast::visitor {
public:
    expression_visitor(ast::factory& factory, symbols::symbol_table& symbols, constant_table const& constants,
                       diagnostics::report& report);

    bool is_constant() const { return constant; }
    vm::value const& get_value() const { return value; }

    // Folds the expression in the slot and replaces it when constant.
    void fold(ast::expression*& slot);

    void visit_string_literal_expression(ast::string_literal_expression& n) override;
    void visit_integer_literal_expression(ast::integer_literal_expression& n) override;
    void visit_float_literal_expression(ast::float_literal_expression& n) override;
    void visit_vector_literal_expression(ast::vector_literal_expression& n) override;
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
    void set(vm::value const& v);
    void replace(ast::expression*& slot, vm::value const& v);

    ast::factory& factory;
    symbols::symbol_table& symbols;
    constant_table const& constants;
    bool constant = false;
    vm::value value;
};

} // namespace tolm::cog::stages::constant_folding
