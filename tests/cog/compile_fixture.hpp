#pragma once

#include "base/diagnostics/stored_report.hpp"
#include "cog/ast/factory.hpp"
#include "cog/ast/translation_unit.hpp"
#include "cog/compiler.hpp"
#include "cog/script.hpp"
#include "cog/verbs/verb_table.hpp"

#include <string>

namespace tolm::cog::testing {

// The verbs that test scripts call, in this order: "sleep" (void, float),
// "rand" (float), "getparam" (int, int), "getthingpos" (vector, int),
// "isthingmoving" (bool, int), "returnex" (void, value), "getvalue"
// (dynamic), "setpos" (void, int, vector), "max" (int, int, int).
verbs::verb_table& test_verbs();

// "symbols\n" + symbols + "end\ncode\n" + code + "\nend\n".
std::string cog_file(std::string const& code, std::string const& symbols = "");

enum class last_stage { parse, analysis, folding, generation };

// One script taken through the compiler's stages by hand.
struct staged_compile {
    diagnostics::stored_report report;
    ast::factory factory;
    script compiled;
    ast::translation_unit* unit = nullptr;
    // The text printer's listing, once generated.
    std::string listing;
    // The stage after which the run ended, early or not.
    last_stage reached = last_stage::parse;
};

// Runs the stages over the text up to the last one given; a stage runs only
// when no error has been reported before it. Code generation drives the
// text printer.
void run_stages(std::string const& text, staged_compile& result, last_stage last = last_stage::generation);

// The listing of a code section after the three header comments and the
// leading ret, expecting no error.
std::string code_listing(std::string const& code, std::string const& symbols = "");

// One line per diagnostic: "level stage (line,col): reason".
std::string diagnostics_of(diagnostics::stored_report const& report);

// The compiler over the test verbs, compiling a text through a memory file.
void compile_text(std::string const& text, script& out, diagnostics::report& report,
                  std::string const& path = "test.cog");

} // namespace tolm::cog::testing
