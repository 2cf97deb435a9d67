/*
 * Runs three passes over one parsed script, whose order matters. Labels come first, because the
 * symbol pass looks for the label of each message and the code pass for the target of each call.
 * Declarations precede the code, or declared variables would be taken for undeclared ones.
 */
#include "cog/stages/semantic_analysis/semantic_analysis.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/code_visitor.hpp"
#include "cog/stages/semantic_analysis/label_visitor.hpp"
#include "cog/stages/semantic_analysis/symbol_visitor.hpp"

#include <string>
#include <unordered_set>

namespace tolm::cog::stages::semantic_analysis {

void semantic_analysis(ast::translation_unit* unit, symbols::symbol_table& symbols,
                       constant_table const& constants, verbs::verb_table const& verbs,
                       diagnostics::report& report) {
    std::unordered_set<std::string> labels;

    label_visitor label_pass(labels, report);
    for (ast::statement* s : *unit->code) {
        s->accept(label_pass);
    }

    symbol_visitor symbol_pass(symbols, labels, report);
    for (ast::symbol* s : *unit->symbols) {
        s->accept(symbol_pass);
    }

    // The outermost statements are in neither a loop nor a block.
    code_visitor code_pass(symbols, constants, verbs, labels, report, false, false);
    for (ast::statement* s : *unit->code) {
        s->accept(code_pass);
    }
}

} // namespace tolm::cog::stages::semantic_analysis
