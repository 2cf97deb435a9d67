#pragma once

#include "base/diagnostics/report.hpp"
#include "cog/ast/factory.hpp"
#include "cog/ast/translation_unit.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"

namespace tolm::cog::stages::constant_folding {

// Replaces every constant expression of the code section by its value
// (literals and named constants included); string values are kept by the
// symbol table. Reports nothing of its own.
void constant_folding(ast::factory& factory, ast::translation_unit* unit, symbols::symbol_table& symbols,
                      constant_table const& constants, diagnostics::report& report);

} // namespace tolm::cog::stages::constant_folding
