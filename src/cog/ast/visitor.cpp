/*
 * Supplies what a walker does with node classes it has no handling for. Each visit operation
 * passes its node and the node's class name to default_action, which adds a diagnostic to the
 * walker's report. A walker can therefore override single operations, or default_action alone to
 * change the treatment of all the classes it leaves out. The names are plain literals, so renaming
 * a node class means changing its string by hand. The node classes must be complete here, because
 * passing one as a node& converts it to its base.
 */
#include "cog/ast/visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"

namespace tolm::cog::ast {

// The node is unnamed because this version does not use it, and the diagnostic is given no
// location; an override receives the node and may inspect it.
void visitor::default_action(std::string const& node_name, node&) {
    diagnostics::helper::feature_not_implemented(report, name, node_name);
}

void visitor::visit_string_fragment_field(string_fragment_field& n) {
    default_action("string_fragment_field", n);
}

void visitor::visit_integer_field(integer_field& n) {
    default_action("integer_field", n);
}

void visitor::visit_float_field(float_field& n) {
    default_action("float_field", n);
}

void visitor::visit_bare_extension(bare_extension& n) {
    default_action("bare_extension", n);
}

void visitor::visit_valued_extension(valued_extension& n) {
    default_action("valued_extension", n);
}

void visitor::visit_symbol(symbol& n) {
    default_action("symbol", n);
}

// Does not fall back to visit_symbol, although valued_symbol derives from symbol. A walker that
// handles declarations needs both overrides.
void visitor::visit_valued_symbol(valued_symbol& n) {
    default_action("valued_symbol", n);
}

void visitor::visit_string_literal_expression(string_literal_expression& n) {
    default_action("string_literal_expression", n);
}

void visitor::visit_integer_literal_expression(integer_literal_expression& n) {
    default_action("integer_literal_expression", n);
}

void visitor::visit_float_literal_expression(float_literal_expression& n) {
    default_action("float_literal_expression", n);
}

void visitor::visit_vector_literal_expression(vector_literal_expression& n) {
    default_action("vector_literal_expression", n);
}

void visitor::visit_identifier_expression(identifier_expression& n) {
    default_action("identifier_expression", n);
}

void visitor::visit_subscript_expression(subscript_expression& n) {
    default_action("subscript_expression", n);
}

void visitor::visit_method_call_expression(method_call_expression& n) {
    default_action("method_call_expression", n);
}

void visitor::visit_unary_expression(unary_expression& n) {
    default_action("unary_expression", n);
}

void visitor::visit_infix_expression(infix_expression& n) {
    default_action("infix_expression", n);
}

void visitor::visit_assignment_expression(assignment_expression& n) {
    default_action("assignment_expression", n);
}

void visitor::visit_comma_expression(comma_expression& n) {
    default_action("comma_expression", n);
}

void visitor::visit_for_optional_expression(for_optional_expression& n) {
    default_action("for_optional_expression", n);
}

void visitor::visit_for_expression(for_expression& n) {
    default_action("for_expression", n);
}

// Does not descend into the block, so an unhandled block gives one diagnostic and none for the
// statements inside it.
void visitor::visit_compound_statement(compound_statement& n) {
    default_action("compound_statement", n);
}

void visitor::visit_empty_statement(empty_statement& n) {
    default_action("empty_statement", n);
}

void visitor::visit_expression_statement(expression_statement& n) {
    default_action("expression_statement", n);
}

void visitor::visit_break_statement(break_statement& n) {
    default_action("break_statement", n);
}

void visitor::visit_return_statement(return_statement& n) {
    default_action("return_statement", n);
}

void visitor::visit_call_statement(call_statement& n) {
    default_action("call_statement", n);
}

void visitor::visit_if_statement(if_statement& n) {
    default_action("if_statement", n);
}

void visitor::visit_if_else_statement(if_else_statement& n) {
    default_action("if_else_statement", n);
}

void visitor::visit_while_statement(while_statement& n) {
    default_action("while_statement", n);
}

void visitor::visit_do_statement(do_statement& n) {
    default_action("do_statement", n);
}

// The three header clauses and the body are left unvisited too.
void visitor::visit_for_statement(for_statement& n) {
    default_action("for_statement", n);
}

void visitor::visit_labeled_statement(labeled_statement& n) {
    default_action("labeled_statement", n);
}

// A walker without an override for the root stops here: neither the symbols nor the code is
// reached.
void visitor::visit_translation_unit(translation_unit& n) {
    default_action("translation_unit", n);
}

void visitor::visit_constant_value_expression(constant_value_expression& n) {
    default_action("constant_value_expression", n);
}

} // namespace tolm::cog::ast
