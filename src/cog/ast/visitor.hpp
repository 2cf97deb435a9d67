/*
 * Declares the interface through which the stages walk a syntax tree, with one virtual operation
 * for each concrete node class named below. An override does its work for the node and calls
 * accept on the children in whatever order the stage needs. The operations return nothing, so a
 * walker passes results between nodes through its own members. Diagnostics go to a report that the
 * walker refers to but does not own.
 */
#pragma once

#include "base/diagnostics/report.hpp"

#include <string>

namespace tolm::cog::ast {

// Forward declarations are enough because the operations take references. An override that reads a
// node's members must include that node's header.
class node;
class assignment_expression;
class bare_extension;
class break_statement;
class call_statement;
class comma_expression;
class compound_statement;
class constant_value_expression;
class do_statement;
class empty_statement;
class expression_statement;
class float_field;
class float_literal_expression;
class for_expression;
class for_optional_expression;
class for_statement;
class identifier_expression;
class if_else_statement;
class if_statement;
class infix_expression;
class integer_field;
class integer_literal_expression;
class labeled_statement;
class method_call_expression;
class return_statement;
class string_fragment_field;
class string_literal_expression;
class subscript_expression;
class symbol;
class translation_unit;
class unary_expression;
class valued_extension;
class valued_symbol;
class vector_literal_expression;
class while_statement;

// The base of every tree walker. Each visit operation that a walker does not
// override goes to default_action, which reports the node's class as a
// feature not implemented (a critical error under the walker's name); the
// walk goes on. Walkers visit children themselves, by calling accept.
class visitor {
public:
    // Copies the name but only refers to the report, which must outlive the walker.
    visitor(std::string const& name, diagnostics::report& report) : name(name), report(report) {}

    // Overriding this changes the handling of all classes without their own override. With an
    // empty body the walker silently ignores such nodes, and their children with them.
    virtual void default_action(std::string const& node_name, node& n);
    virtual ~visitor() = default;

    // A new node class needs a forward declaration above, an operation in this list and a default
    // body that forwards its class name to default_action.
    virtual void visit_string_fragment_field(string_fragment_field& n);
    virtual void visit_integer_field(integer_field& n);
    virtual void visit_float_field(float_field& n);
    virtual void visit_bare_extension(bare_extension& n);
    virtual void visit_valued_extension(valued_extension& n);
    virtual void visit_symbol(symbol& n);
    virtual void visit_valued_symbol(valued_symbol& n);
    virtual void visit_string_literal_expression(string_literal_expression& n);
    virtual void visit_integer_literal_expression(integer_literal_expression& n);
    virtual void visit_float_literal_expression(float_literal_expression& n);
    virtual void visit_vector_literal_expression(vector_literal_expression& n);
    virtual void visit_identifier_expression(identifier_expression& n);
    virtual void visit_subscript_expression(subscript_expression& n);
    virtual void visit_method_call_expression(method_call_expression& n);
    virtual void visit_unary_expression(unary_expression& n);
    virtual void visit_infix_expression(infix_expression& n);
    virtual void visit_assignment_expression(assignment_expression& n);
    virtual void visit_comma_expression(comma_expression& n);
    virtual void visit_for_optional_expression(for_optional_expression& n);
    virtual void visit_for_expression(for_expression& n);
    virtual void visit_compound_statement(compound_statement& n);
    virtual void visit_empty_statement(empty_statement& n);
    virtual void visit_expression_statement(expression_statement& n);
    virtual void visit_break_statement(break_statement& n);
    virtual void visit_return_statement(return_statement& n);
    virtual void visit_call_statement(call_statement& n);
    virtual void visit_if_statement(if_statement& n);
    virtual void visit_if_else_statement(if_else_statement& n);
    virtual void visit_while_statement(while_statement& n);
    virtual void visit_do_statement(do_statement& n);
    virtual void visit_for_statement(for_statement& n);
    virtual void visit_labeled_statement(labeled_statement& n);
    virtual void visit_translation_unit(translation_unit& n);
    virtual void visit_constant_value_expression(constant_value_expression& n);

    std::string const& get_name() const { return name; }
    // Callable on a const walker yet gives a modifiable report, since constness does not pass
    // through a reference member.
    diagnostics::report& get_report() const { return report; }

protected:
    // The stage name of the walker's diagnostics.
    std::string const name;
    // With this reference and the const name, a walker cannot be assigned to; a copy of one adds
    // to the same report.
    diagnostics::report& report;
};

} // namespace tolm::cog::ast
