#pragma once

#include "base/diagnostics/report.hpp"
#include "base/text/source.hpp"
#include "cog/ast/factory.hpp"
#include "cog/ast/translation_unit.hpp"

namespace tolm::cog::stages {

// Parses the source into a tree owned by the factory. The result means
// something only when the parse reported no error; it is null after a
// syntax error.
ast::translation_unit* generate_ast(text::source& source, diagnostics::report& report, ast::factory& factory);

} // namespace tolm::cog::stages
