/*
 * Generates a whole script with one top-level code_visitor, between a fixed opening and the final
 * back-patching.
 */
#include "cog/stages/generate_code/generate_code.hpp"

#include "cog/ast/ast.hpp"
#include "cog/stages/generate_code/code_visitor.hpp"

namespace tolm::cog::stages::generate_code {

void generate_code(ast::translation_unit* unit, ir::printer& printer, diagnostics::report& report) {
    printer.comment("==============================");
    printer.comment("COG compiler diagnostic output");
    printer.comment("==============================");
    printer.ret();

    // Lives here because nested visitors share it by reference; starting at 1 makes the first
    // label end in 001.
    int label_count = 1;
    code_visitor v(label_count, printer, report, std::string());
    for (ast::statement* s : *unit->code) {
        s->accept(v);
    }
    // Keeps the last statement from running off the end of the code.
    if (!unit->code->empty()) {
        printer.ret();
    }
    // Must come last, since branches can name labels that are placed after them.
    printer.backpatch();
}

} // namespace tolm::cog::stages::generate_code
