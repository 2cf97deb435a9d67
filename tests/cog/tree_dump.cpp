/*
 * Turns a syntax tree into one line of text, so that tests can compare whole trees as strings. The
 * entry point sends a visitor to the root, and each visit method writes the text for its kind of
 * node. Children are rendered by a fresh visitor each, whose finished text the parent then joins
 * into its own. Lists put a space before each item, so an empty list adds nothing and leaves no
 * stray space.
 */
#include "tree_dump.hpp"

#include "base/diagnostics/stored_report.hpp"
#include "cog/ast/ast.hpp"
#include "cog/ast/visitor.hpp"

#include <cstdio>
#include <vector>

namespace tolm::cog::testing {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 1.0f gives "1" and 0.5f gives
// "0.5". Floats that differ only beyond the sixth digit therefore dump alike. The longest such
// text is far shorter than the buffer.
std::string number(float f) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
    return buffer;
}

char const* infix_text(ast::infix_operator op) {
    switch (op) {
    case ast::infix_operator::addition:
        return "+";
    case ast::infix_operator::subtraction:
        return "-";
    case ast::infix_operator::multiplication:
        return "*";
    case ast::infix_operator::division:
        return "/";
    case ast::infix_operator::modulo:
        return "%";
    case ast::infix_operator::greater:
        return ">";
    case ast::infix_operator::greater_equal:
        return ">=";
    case ast::infix_operator::less:
        return "<";
    case ast::infix_operator::less_equal:
        return "<=";
    case ast::infix_operator::equal:
        return "==";
    case ast::infix_operator::not_equal:
        return "!=";
    case ast::infix_operator::bitwise_and:
        return "&";
    case ast::infix_operator::bitwise_or:
        return "|";
    case ast::infix_operator::bitwise_xor:
        return "^";
    case ast::infix_operator::logical_and:
        return "&&";
    case ast::infix_operator::logical_or:
        return "||";
    }
    // Reached just for a value outside the enumerators above. Leaving out a default label lets
    // compilers warn when a new operator has no case.
    return "?";
}

// Plus and minus share their signs with the infix forms; the operand count tells them apart, as in
// "(- a)" and "(- a b)".
char const* unary_text(ast::unary_operator op) {
    switch (op) {
    case ast::unary_operator::plus:
        return "+";
    case ast::unary_operator::minus:
        return "-";
    case ast::unary_operator::logical_not:
        return "!";
    }
    return "?";
}

// The visitor base wants a report to be constructed, and the dumper itself writes nothing to it.
// One object at namespace scope serves all dumpers and outlives each of them.
diagnostics::stored_report unused_report;

class dumper : public ast::visitor {
public:
    dumper() : visitor("dump", unused_report) {}

    // The result of the visit, read once accept has returned. A visit assigns it afresh, so one
    // dumper must not be reused for a child while its parent's text is still being built.
    std::string text;

    void visit_string_fragment_field(ast::string_fragment_field& n) override { text = n.text; }
    void visit_integer_field(ast::integer_field& n) override { text = std::to_string(n.value); }
    // The f suffix keeps the types apart: integer 5 gives "5" and float 5 gives "5f".
    void visit_float_field(ast::float_field& n) override { text = number(n.value) + "f"; }
    void visit_bare_extension(ast::bare_extension& n) override { text = n.name; }
    void visit_valued_extension(ast::valued_extension& n) override { text = n.name + "=" + of(n.value); }
    void visit_symbol(ast::symbol& n) override {
        text = "(symbol " + n.type + " " + n.name + extensions(n) + ")";
    }
    // An int x with value 3 and a bare extension local gives "(symbol int x=3 local)".
    void visit_valued_symbol(ast::valued_symbol& n) override {
        text = "(symbol " + n.type + " " + n.name + "=" + of(n.value) + extensions(n) + ")";
    }
    // The quotes distinguish the string "a" from the identifier a. The text between them is not
    // escaped.
    void visit_string_literal_expression(ast::string_literal_expression& n) override {
        text = "\"" + n.text + "\"";
    }
    void visit_integer_literal_expression(ast::integer_literal_expression& n) override {
        text = std::to_string(n.value);
    }
    void visit_float_literal_expression(ast::float_literal_expression& n) override {
        text = number(n.value) + "f";
    }
    // Components carry no f suffix, since the single quotes already mark a vector: '1 0 0.5'.
    void visit_vector_literal_expression(ast::vector_literal_expression& n) override {
        text = "'" + number(n.x) + " " + number(n.y) + " " + number(n.z) + "'";
    }
    // The value itself is left out, so trees that differ only in such a constant dump the same.
    void visit_constant_value_expression(ast::constant_value_expression&) override { text = "(constant)"; }
    void visit_identifier_expression(ast::identifier_expression& n) override { text = n.name; }
    // The base is a plain name rather than a node, so it is joined directly: a[i] becomes "(a[]
    // i)".
    void visit_subscript_expression(ast::subscript_expression& n) override {
        text = "(" + n.base + "[] " + of(n.index) + ")";
    }
    void visit_method_call_expression(ast::method_call_expression& n) override {
        text = "(" + n.name + "()";
        for (auto* argument : *n.arguments) {
            // Appends to this dumper's text between child visits, which works because each
            // argument gets its own dumper. A call without arguments ends up as "(f())".
            text += " " + of(argument);
        }
        text += ")";
    }
    void visit_unary_expression(ast::unary_expression& n) override {
        // Starts from a std::string because two character pointers cannot be added.
        text = std::string("(") + unary_text(n.op) + " " + of(n.operand) + ")";
    }
    void visit_infix_expression(ast::infix_expression& n) override {
        text = std::string("(") + infix_text(n.op) + " " + of(n.left) + " " + of(n.right) + ")";
    }
    void visit_assignment_expression(ast::assignment_expression& n) override {
        text = "(= " + of(n.target) + " " + of(n.value) + ")";
    }
    void visit_comma_expression(ast::comma_expression& n) override {
        text = "(, " + of(n.left) + " " + of(n.right) + ")";
    }
    // Holds the place of a part that has no expression, so the for form keeps its four positions:
    // "(for _ (< i 3) _ ;)".
    void visit_for_optional_expression(ast::for_optional_expression&) override { text = "_"; }
    void visit_for_expression(ast::for_expression& n) override { text = of(n.expr); }
    void visit_compound_statement(ast::compound_statement& n) override {
        // An empty block gives "{ }", the space coming from the closing part.
        text = "{" + statements(*n.statements) + " }";
    }
    void visit_empty_statement(ast::empty_statement&) override { text = ";"; }
    // The semicolon sets a statement apart from the bare expression inside it.
    void visit_expression_statement(ast::expression_statement& n) override { text = of(n.expr) + ";"; }
    void visit_break_statement(ast::break_statement&) override { text = "break;"; }
    void visit_return_statement(ast::return_statement&) override { text = "return;"; }
    void visit_call_statement(ast::call_statement& n) override { text = "call " + n.label + ";"; }
    void visit_if_statement(ast::if_statement& n) override {
        text = "(if " + of(n.condition) + " " + of(n.body) + ")";
    }
    void visit_if_else_statement(ast::if_else_statement& n) override {
        // The brackets show which if an else belongs to: "(if a (if b x; else y;))" differs from
        // "(if a (if b x;) else y;)".
        text = "(if " + of(n.condition) + " " + of(n.then_body) + " else " + of(n.else_body) + ")";
    }
    void visit_while_statement(ast::while_statement& n) override {
        text = "(while " + of(n.condition) + " " + of(n.body) + ")";
    }
    void visit_do_statement(ast::do_statement& n) override {
        // The body comes before the condition, the reverse of the while form.
        text = "(do " + of(n.body) + " " + of(n.condition) + ")";
    }
    void visit_for_statement(ast::for_statement& n) override {
        text =
            "(for " + of(n.initializer) + " " + of(n.condition) + " " + of(n.step) + " " + of(n.body) + ")";
    }
    void visit_labeled_statement(ast::labeled_statement& n) override { text = n.label + ": " + of(n.body); }
    void visit_translation_unit(ast::translation_unit& n) override {
        // Flags 0, one symbol and one labelled return give "(flags 0) (symbols (symbol int x))
        // (code a: return;)".
        text = "(flags " + std::to_string(n.flags) + ") (symbols";
        for (auto* s : *n.symbols) {
            text += " " + of(s);
        }
        text += ") (code" + statements(*n.code) + ")";
    }

private:
    // Needs a non-null node. accept picks the visit method for the node's real type, and that
    // method calls back here for its children, so the recursion is as deep as the tree.
    static std::string of(ast::node* n) {
        dumper d;
        n->accept(d);
        return d.text;
    }

    // Serves both symbol forms. Extensions keep their list order, so two symbols with the same
    // extensions in another order compare as different.
    static std::string extensions(ast::symbol& n) {
        std::string result;
        for (auto* e : *n.extensions) {
            result += " " + of(e);
        }
        return result;
    }

    static std::string statements(std::vector<ast::statement*> const& list) {
        std::string result;
        for (auto* s : list) {
            result += " " + of(s);
        }
        return result;
    }
};

} // namespace

std::string dump(ast::node& n) {
    dumper d;
    n.accept(d);
    return d.text;
}

} // namespace tolm::cog::testing
