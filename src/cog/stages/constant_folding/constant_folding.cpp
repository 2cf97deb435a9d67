/*
 * Runs one code_visitor over the top-level statements in order. The tree is changed in place, so
 * the caller's unit is also the result; the unit and its code list must not be null.
 */
#include "cog/stages/constant_folding/constant_folding.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/constant_folding/code_visitor.hpp"

namespace tolm::cog::stages::constant_folding {

void constant_folding(ast::factory& factory, ast::translation_unit* unit, symbols::symbol_table& symbols,
                      constant_table const& constants, diagnostics::report& report) {
    code_visitor v(factory, symbols, constants, report);
    for (ast::statement* s : *unit->code) {
        s->accept(v);
    }
}

} // namespace tolm::cog::stages::constant_folding
