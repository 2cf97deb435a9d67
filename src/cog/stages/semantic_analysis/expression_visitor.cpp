/*
 * Computes the type of an expression bottom-up: each visit method types its operands through fresh
 * visitors, reports what does not fit and leaves its own answer in result_type. After an error a
 * type is still chosen where possible, so that the enclosing expression can be checked too. The
 * checks here tell only none and boolean apart from the rest; other types are carried along
 * without being compared. Visiting also changes shared state, as it lower-cases names in the tree
 * and adds undeclared variables to the symbol table, so the order of visits affects which use gets
 * reported.
 */
#include "cog/stages/semantic_analysis/expression_visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/lower_case.hpp"
#include "cog/stages/semantic_analysis/lvalue_visitor.hpp"

namespace tolm::cog::stages::semantic_analysis {

namespace {

// Turns the table's exception for an undefined name into a null pointer, which lets the caller
// report the verb and carry on. The name must already be lower-cased by the caller.
verbs::base_verb const* find_verb(verbs::verb_table const& verbs, std::string const& name) {
    try {
        return &verbs.get_verb(verbs.get_verb(name));
    } catch (verbs::undefined_verb_exception const&) {
        return nullptr;
    }
}

} // namespace

expression_visitor::expression_visitor(symbols::symbol_table& symbols, constant_table const& constants,
                                       verbs::verb_table const& verbs, diagnostics::report& report)
    : ast::visitor("Stage2::ExpressionVisitor", report), symbols(symbols), constants(constants),
      verbs(verbs) {}

vm::type expression_visitor::type_of(ast::node& n) {
    // A fresh visitor starts at none and keeps the operand's type out of this visitor's
    // result_type.
    expression_visitor v(symbols, constants, verbs, report);
    n.accept(v);
    return v.result_type;
}

vm::type expression_visitor::valued_type_of(ast::node& n) {
    vm::type const type = type_of(n);
    if (type == vm::type::none) {
        diagnostics::helper::illegal_void_result(report, name, n.location);
        // Integer stands in for the missing value, so the enclosing expression still gets a type.
        return vm::type::integer;
    }
    return type;
}

void expression_visitor::visit_string_literal_expression(ast::string_literal_expression&) {
    result_type = vm::type::string;
}

void expression_visitor::visit_integer_literal_expression(ast::integer_literal_expression&) {
    result_type = vm::type::integer;
}

void expression_visitor::visit_float_literal_expression(ast::float_literal_expression&) {
    result_type = vm::type::floating;
}

void expression_visitor::visit_vector_literal_expression(ast::vector_literal_expression&) {
    result_type = vm::type::vector;
}

void expression_visitor::visit_identifier_expression(ast::identifier_expression& n) {
    lower_case(n.name);
    // Constants are looked up first, so a constant hides a symbol of the same name.
    auto const constant = constants.find(n.name);
    if (constant != constants.end()) {
        result_type = constant->second.get_type();
        return;
    }
    // The declared type of a symbol is not consulted: every variable reads as an integer here, so
    // a bare variable used as a condition is reported as not boolean.
    result_type = vm::type::integer;
    if (!symbols.is_symbol_defined(n.name)) {
        diagnostics::helper::undefined_symbol(report, name, n.name, n.location);
        // Adding the symbol after the report keeps later uses of the same name quiet.
        symbols.add_symbol(n.name);
    }
}

void expression_visitor::visit_subscript_expression(ast::subscript_expression& n) {
    lower_case(n.base);
    if (!symbols.is_symbol_defined(n.base)) {
        diagnostics::helper::undefined_array_base(report, name, n.base, n.location);
    }
    // Only a void index is reported; the index's type is otherwise ignored.
    valued_type_of(*n.index);
    result_type = vm::type::integer;
}

void expression_visitor::visit_method_call_expression(ast::method_call_expression& n) {
    lower_case(n.name);
    verbs::base_verb const* const verb = find_verb(verbs, n.name);
    if (verb == nullptr) {
        diagnostics::helper::unknown_verb(report, name, n.name, n.location);
        // Without a verb there is no argument count or result type to go by, so integer is assumed
        // and the arguments are skipped.
        result_type = vm::type::integer;
        return;
    }
    // Set before the count is checked, so a call with the wrong number of arguments still has its
    // verb's type.
    result_type = verb->get_result_type();
    auto const count = static_cast<unsigned int>(n.arguments->size());
    if (count != verb->get_argument_count()) {
        diagnostics::helper::invalid_argument_count(report, name, n.name, verb->get_argument_count(), count,
                                                    n.location);
        return;
    }
    for (ast::expression* argument : *n.arguments) {
        valued_type_of(*argument);
    }
}

void expression_visitor::visit_unary_expression(ast::unary_expression& n) {
    vm::type const operand = valued_type_of(*n.operand);
    if (n.op == ast::unary_operator::logical_not) {
        if (operand != vm::type::boolean) {
            diagnostics::helper::result_not_boolean(report, name, n.location);
        }
        // The result is boolean even when the operand was not, so one wrong operand is not
        // reported again further out.
        result_type = vm::type::boolean;
    } else {
        result_type = operand;
    }
}

void expression_visitor::visit_infix_expression(ast::infix_expression& n) {
    // Both sides are typed before the operator is looked at, so a void operand is reported for
    // every operator.
    vm::type const left = valued_type_of(*n.left);
    vm::type const right = valued_type_of(*n.right);
    switch (n.op) {
    case ast::infix_operator::greater:
    case ast::infix_operator::greater_equal:
    case ast::infix_operator::less:
    case ast::infix_operator::less_equal:
    case ast::infix_operator::equal:
    case ast::infix_operator::not_equal:
        result_type = vm::type::boolean;
        break;
    case ast::infix_operator::logical_and:
    case ast::infix_operator::logical_or:
        if (left != vm::type::boolean) {
            diagnostics::helper::result_not_boolean(report, name, n.left->location);
        }
        if (right != vm::type::boolean) {
            diagnostics::helper::result_not_boolean(report, name, n.right->location);
        }
        result_type = vm::type::boolean;
        break;
    default:
        // The remaining operators give an integer whatever their operands, even for 1.5 + 2.
        result_type = vm::type::integer;
        break;
    }
}

void expression_visitor::visit_assignment_expression(ast::assignment_expression& n) {
    lvalue_visitor target(symbols, constants, verbs, report);
    // The target goes first: in "x = x + 1" with x undeclared, the target reports and declares x,
    // and the x on the right is then found.
    n.target->accept(target);
    // type_of and not valued_type_of, as the report belongs to the assignment and none remains its
    // type.
    result_type = type_of(*n.value);
    if (result_type == vm::type::none) {
        diagnostics::helper::illegal_void_result(report, name, n.value->location);
    }
}

void expression_visitor::visit_comma_expression(ast::comma_expression& n) {
    // The left value is discarded, so a verb without a result is allowed there; a void right side
    // becomes the type of the whole.
    type_of(*n.left);
    result_type = type_of(*n.right);
}

void expression_visitor::visit_for_optional_expression(ast::for_optional_expression&) {
    // Stands for an omitted part of a for statement; boolean lets a missing condition pass the
    // check of conditions.
    result_type = vm::type::boolean;
}

void expression_visitor::visit_for_expression(ast::for_expression& n) {
    result_type = type_of(*n.expr);
}

} // namespace tolm::cog::stages::semantic_analysis
