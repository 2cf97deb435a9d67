#pragma once

#include "base/text/location.hpp"
#include "cog/ast/visitor.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"
#include "cog/verbs/verb_table.hpp"

namespace tolm::cog::stages::semantic_analysis {

// Checks an assignment target: a variable or an array element, declared
// implicitly when it is not. Anything else is not an L-value.
class lvalue_visitor : public ast::visitor {
public:
    lvalue_visitor(symbols::symbol_table& symbols, constant_table const& constants,
                   verbs::verb_table const& verbs, diagnostics::report& report);

    void default_action(std::string const& node_name, ast::node& n) override;
    void visit_identifier_expression(ast::identifier_expression& n) override;
    void visit_subscript_expression(ast::subscript_expression& n) override;

private:
    void declare(std::string const& symbol, text::location const& location);

    symbols::symbol_table& symbols;
    constant_table const& constants;
    verbs::verb_table const& verbs;
};

} // namespace tolm::cog::stages::semantic_analysis
