#pragma once

#include "cog/ast/visitor.hpp"
#include "cog/symbols/symbol_table.hpp"

#include <string>
#include <unordered_set>

namespace tolm::cog::stages::semantic_analysis {

// Enters every declaration of the symbols section into the symbol table,
// with its type, default value and extensions, lower-casing its type and
// name in the tree.
class symbol_visitor : public ast::visitor {
public:
    symbol_visitor(symbols::symbol_table& symbols, std::unordered_set<std::string>& labels,
                   diagnostics::report& report);

    void visit_symbol(ast::symbol& n) override;
    void visit_valued_symbol(ast::valued_symbol& n) override;

    // The declared type; an unknown one is reported and read as "int".
    symbols::symbol_type get_type(ast::symbol& n);

private:
    // Lower-cases the name, applies the extensions and adds the symbol.
    // Returns whether the name was new.
    bool declare(ast::symbol& n, symbols::symbol_type type, vm::value const& default_value);

    symbols::symbol_table& symbols;
    std::unordered_set<std::string>& labels;
};

} // namespace tolm::cog::stages::semantic_analysis
