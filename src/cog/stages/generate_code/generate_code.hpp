#pragma once

#include "base/diagnostics/report.hpp"
#include "cog/ast/translation_unit.hpp"
#include "cog/ir/printer.hpp"

namespace tolm::cog::stages::generate_code {

// Drives the printer over the folded code section: a `ret` first (address
// 0, where every message without a handler starts), the statements, a
// closing `ret` when there are any, then the back-patching.
void generate_code(ast::translation_unit* unit, ir::printer& printer, diagnostics::report& report);

} // namespace tolm::cog::stages::generate_code
