/*
 * Implements the node side of the visitor pattern. The virtual accept call selects the node's
 * concrete class, and the static type of *this then selects the matching visit operation, so
 * callers need no casts. No accept here descends into children; walking the tree and choosing its
 * order are left to the visitor. A new concrete node class needs its own accept here and a
 * matching operation on the visitor.
 */
#include "cog/ast/ast.hpp"
#include "cog/ast/visitor.hpp"

namespace tolm::cog::ast {

void string_fragment_field::accept(visitor& v) {
    v.visit_string_fragment_field(*this);
}

void integer_field::accept(visitor& v) {
    v.visit_integer_field(*this);
}

void float_field::accept(visitor& v) {
    v.visit_float_field(*this);
}

void bare_extension::accept(visitor& v) {
    v.visit_bare_extension(*this);
}

// This class derives from bare_extension, so without its own override it would be visited as a
// bare extension and its value would go unnoticed. The compiler would not complain, because the
// inherited accept satisfies the pure virtual one.
void valued_extension::accept(visitor& v) {
    v.visit_valued_extension(*this);
}

void symbol::accept(visitor& v) {
    v.visit_symbol(*this);
}

void valued_symbol::accept(visitor& v) {
    v.visit_valued_symbol(*this);
}

void string_literal_expression::accept(visitor& v) {
    v.visit_string_literal_expression(*this);
}

void integer_literal_expression::accept(visitor& v) {
    v.visit_integer_literal_expression(*this);
}

void float_literal_expression::accept(visitor& v) {
    v.visit_float_literal_expression(*this);
}

void vector_literal_expression::accept(visitor& v) {
    v.visit_vector_literal_expression(*this);
}

void identifier_expression::accept(visitor& v) {
    v.visit_identifier_expression(*this);
}

void subscript_expression::accept(visitor& v) {
    v.visit_subscript_expression(*this);
}

void method_call_expression::accept(visitor& v) {
    v.visit_method_call_expression(*this);
}

void unary_expression::accept(visitor& v) {
    v.visit_unary_expression(*this);
}

void infix_expression::accept(visitor& v) {
    v.visit_infix_expression(*this);
}

void assignment_expression::accept(visitor& v) {
    v.visit_assignment_expression(*this);
}

void comma_expression::accept(visitor& v) {
    v.visit_comma_expression(*this);
}

void for_optional_expression::accept(visitor& v) {
    v.visit_for_optional_expression(*this);
}

// The same applies here: the inherited accept would report an empty clause, and the expression in
// the "for" header would be skipped.
void for_expression::accept(visitor& v) {
    v.visit_for_expression(*this);
}

void compound_statement::accept(visitor& v) {
    v.visit_compound_statement(*this);
}

void empty_statement::accept(visitor& v) {
    v.visit_empty_statement(*this);
}

void expression_statement::accept(visitor& v) {
    v.visit_expression_statement(*this);
}

void break_statement::accept(visitor& v) {
    v.visit_break_statement(*this);
}

void return_statement::accept(visitor& v) {
    v.visit_return_statement(*this);
}

void call_statement::accept(visitor& v) {
    v.visit_call_statement(*this);
}

void if_statement::accept(visitor& v) {
    v.visit_if_statement(*this);
}

void if_else_statement::accept(visitor& v) {
    v.visit_if_else_statement(*this);
}

void while_statement::accept(visitor& v) {
    v.visit_while_statement(*this);
}

void do_statement::accept(visitor& v) {
    v.visit_do_statement(*this);
}

void for_statement::accept(visitor& v) {
    v.visit_for_statement(*this);
}

void labeled_statement::accept(visitor& v) {
    v.visit_labeled_statement(*this);
}

void translation_unit::accept(visitor& v) {
    v.visit_translation_unit(*this);
}

void constant_value_expression::accept(visitor& v) {
    v.visit_constant_value_expression(*this);
}

} // namespace tolm::cog::ast
