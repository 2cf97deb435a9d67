#include "cog/stages/semantic_analysis/symbol_field_visitor.hpp"

#include "cog/ast/ast.hpp"
#include "cog/vm/value.hpp"

namespace tolm::cog::stages::semantic_analysis {

symbol_field_visitor::symbol_field_visitor(diagnostics::report& report)
    : ast::visitor("Stage2::SymbolFieldVisitor", report) {}

void symbol_field_visitor::visit_string_fragment_field(ast::string_fragment_field& n) {
    is_text = true;
    text = n.text;
}

void symbol_field_visitor::visit_integer_field(ast::integer_field& n) {
    is_integer = true;
    is_numeric = true;
    integer_value = n.value;
    float_value = static_cast<float>(n.value);
}

void symbol_field_visitor::visit_float_field(ast::float_field& n) {
    is_float = true;
    is_numeric = true;
    float_value = n.value;
    // The script value's own conversion, so that a default and a run-time
    // conversion of the same float agree.
    integer_value = static_cast<int>(vm::value(n.value));
}

} // namespace tolm::cog::stages::semantic_analysis
