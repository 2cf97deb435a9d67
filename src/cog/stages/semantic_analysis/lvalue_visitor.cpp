/*
 * Checks the left side of an assignment, accepting an identifier or a subscript and reporting any
 * other node. Accepted names are lower-cased and, if unknown, reported once and added to the
 * symbol table.
 */
#include "cog/stages/semantic_analysis/lvalue_visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/expression_visitor.hpp"
#include "cog/stages/semantic_analysis/lower_case.hpp"

namespace tolm::cog::stages::semantic_analysis {

lvalue_visitor::lvalue_visitor(symbols::symbol_table& symbols, constant_table const& constants,
                               verbs::verb_table const& verbs, diagnostics::report& report)
    : ast::visitor("Stage2::LvalueVisitor", report), symbols(symbols), constants(constants), verbs(verbs) {}

// Handles the nodes without a visit method here; their children are not visited.
void lvalue_visitor::default_action(std::string const&, ast::node& n) {
    diagnostics::helper::assign_to_rvalue(report, name, n.location);
}

// Expects a name already in lower case, as the table is searched with it unchanged.
void lvalue_visitor::declare(std::string const& symbol, text::location const& location) {
    if (!symbols.is_symbol_defined(symbol)) {
        diagnostics::helper::undefined_symbol(report, name, symbol, location);
        symbols.add_symbol(symbol);
    }
}

void lvalue_visitor::visit_identifier_expression(ast::identifier_expression& n) {
    lower_case(n.name);
    declare(n.name, n.location);
}

void lvalue_visitor::visit_subscript_expression(ast::subscript_expression& n) {
    lower_case(n.base);
    declare(n.base, n.location);
    // The index is read, not assigned, so it is checked as an ordinary expression and must have a
    // value.
    expression_visitor index(symbols, constants, verbs, report);
    n.index->accept(index);
    if (index.get_result_type() == vm::type::none) {
        diagnostics::helper::illegal_void_result(report, name, n.index->location);
    }
}

} // namespace tolm::cog::stages::semantic_analysis
