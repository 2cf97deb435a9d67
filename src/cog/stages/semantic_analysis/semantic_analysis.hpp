#pragma once

#include "base/diagnostics/report.hpp"
#include "cog/ast/translation_unit.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"
#include "cog/verbs/verb_table.hpp"

namespace tolm::cog::stages::semantic_analysis {

// Checks a parsed script and fills its symbol table: collects the labels,
// enters the declarations, then checks and types the code section. Every
// name in the tree is lower case afterwards. Only reports; never throws for
// a script's faults.
void semantic_analysis(ast::translation_unit* unit, symbols::symbol_table& symbols,
                       constant_table const& constants, verbs::verb_table const& verbs,
                       diagnostics::report& report);

} // namespace tolm::cog::stages::semantic_analysis
