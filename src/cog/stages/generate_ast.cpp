/*
 * Parses one source with a grammar instance that lives only for this call; the caller's factory
 * outlasts it.
 */
#include "cog/stages/generate_ast.hpp"

#include "cog/grammar/instance.hpp"

namespace tolm::cog::stages {

ast::translation_unit* generate_ast(text::source& source, diagnostics::report& report,
                                    ast::factory& factory) {
    grammar::instance parser(source, factory, report);
    return parser.parse();
}

} // namespace tolm::cog::stages
