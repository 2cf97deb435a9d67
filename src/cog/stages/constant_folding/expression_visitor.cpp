/*
 * Folds expressions from the leaves up. A visit either records a value through set or leaves the
 * constant flag false, having folded what it could below; fold then replaces the slot if the
 * visitor it made came back constant. The flag is never cleared, so operands are visited with
 * visitors of their own. A parent whose operands are all known uses their values without rewriting
 * them, so a node is built only for the outermost constant expression.
 */
#include "cog/stages/constant_folding/expression_visitor.hpp"

#include "cog/ast/ast.hpp"

namespace tolm::cog::stages::constant_folding {

namespace {

vm::value apply(ast::unary_operator op, vm::value const& v) {
    switch (op) {
    case ast::unary_operator::minus:
        return -v;
    case ast::unary_operator::logical_not:
        return !v;
    default:
        return +v;
    }
}

// Both operands are already known, so the logical operators have nothing to skip. An operator
// without a case of its own ends up as logical or, so a new one must be added above the default.
vm::value apply(ast::infix_operator op, vm::value const& l, vm::value const& r) {
    switch (op) {
    case ast::infix_operator::addition:
        return l + r;
    case ast::infix_operator::subtraction:
        return l - r;
    case ast::infix_operator::multiplication:
        return l * r;
    case ast::infix_operator::division:
        return l / r;
    case ast::infix_operator::modulo:
        return l % r;
    case ast::infix_operator::greater:
        return l > r;
    case ast::infix_operator::greater_equal:
        return l >= r;
    case ast::infix_operator::less:
        return l < r;
    case ast::infix_operator::less_equal:
        return l <= r;
    case ast::infix_operator::equal:
        return l == r;
    case ast::infix_operator::not_equal:
        return l != r;
    case ast::infix_operator::bitwise_and:
        return l & r;
    case ast::infix_operator::bitwise_or:
        return l | r;
    case ast::infix_operator::bitwise_xor:
        return l ^ r;
    case ast::infix_operator::logical_and:
        return l && r;
    default:
        return l || r;
    }
}

} // namespace

expression_visitor::expression_visitor(ast::factory& factory, symbols::symbol_table& symbols,
                                       constant_table const& constants, diagnostics::report& report)
    : ast::visitor("Stage3::ExpressionVisitor", report), factory(factory), symbols(symbols),
      constants(constants) {}

void expression_visitor::set(vm::value const& v) {
    constant = true;
    value = v;
}

// The new node takes over the location of the one it replaces, so it still points at the same
// place in the source.
void expression_visitor::replace(ast::expression*& slot, vm::value const& v) {
    slot = factory.make<ast::constant_value_expression>(slot->location, v);
}

// Literals are replaced too, which code generation relies on: its expression_visitor defines no
// visit for raw literals.
void expression_visitor::fold(ast::expression*& slot) {
    expression_visitor v(factory, symbols, constants, report);
    slot->accept(v);
    if (v.constant) {
        replace(slot, v.value);
    }
}

// The value is built from what add_string returns, so folding a string also registers it with the
// symbol table.
void expression_visitor::visit_string_literal_expression(ast::string_literal_expression& n) {
    set(vm::value(symbols.add_string(n.text)));
}

void expression_visitor::visit_integer_literal_expression(ast::integer_literal_expression& n) {
    set(vm::value(n.value));
}

void expression_visitor::visit_float_literal_expression(ast::float_literal_expression& n) {
    set(vm::value(n.value));
}

void expression_visitor::visit_vector_literal_expression(ast::vector_literal_expression& n) {
    set(vm::value(math::vector<3u, float>(n.x, n.y, n.z)));
}

void expression_visitor::visit_constant_value_expression(ast::constant_value_expression& n) {
    set(n.value);
}

// A name missing from the constant table leaves the flag false, and the identifier stays to be
// loaded at run time.
void expression_visitor::visit_identifier_expression(ast::identifier_expression& n) {
    auto const found = constants.find(n.name);
    if (found != constants.end()) {
        set(found->second);
    }
}

void expression_visitor::visit_subscript_expression(ast::subscript_expression& n) {
    fold(n.index);
}

void expression_visitor::visit_method_call_expression(ast::method_call_expression& n) {
    // The loop variable must be a reference to the pointer, or a replaced argument would never
    // reach the list.
    for (ast::expression*& argument : *n.arguments) {
        fold(argument);
    }
}

// When the operand is not constant, this visit has still folded whatever was constant inside it.
void expression_visitor::visit_unary_expression(ast::unary_expression& n) {
    expression_visitor operand(factory, symbols, constants, report);
    n.operand->accept(operand);
    if (operand.constant) {
        set(apply(n.op, operand.value));
    }
}

void expression_visitor::visit_infix_expression(ast::infix_expression& n) {
    expression_visitor left(factory, symbols, constants, report);
    n.left->accept(left);
    expression_visitor right(factory, symbols, constants, report);
    n.right->accept(right);

    // With both sides known the parent takes the result: 2 + 3 * 4 becomes 14. With one side known
    // only that side is replaced: x + 2 * 3 becomes x + 6. Terms are not regrouped, so (x + 1) + 2
    // keeps both constants.
    if (left.constant && right.constant) {
        set(apply(n.op, left.value, right.value));
    } else if (left.constant) {
        replace(n.left, left.value);
    } else if (right.constant) {
        replace(n.right, right.value);
    }
}

void expression_visitor::visit_assignment_expression(ast::assignment_expression& n) {
    // The target is a variable or an element; only an element's index folds.
    expression_visitor target(factory, symbols, constants, report);
    // The visitor's result is dropped, so a target is never replaced by a value, even if its name
    // is in the constant table.
    n.target->accept(target);
    // The assignment is not marked constant even when its value is, as the store must still
    // happen.
    fold(n.value);
}

// The comma is never marked constant, so (1, 2) stays a comma node over two constant values.
void expression_visitor::visit_comma_expression(ast::comma_expression& n) {
    fold(n.left);
    fold(n.right);
}

void expression_visitor::visit_for_optional_expression(ast::for_optional_expression&) {}

void expression_visitor::visit_for_expression(ast::for_expression& n) {
    fold(n.expr);
}

} // namespace tolm::cog::stages::constant_folding
