/*
 * Takes script text through the compiler for the tests, either stage by stage or through the
 * compiler class as a whole, with a small shared table of stub verbs. The staged path keeps the
 * tree, symbols, diagnostics and listing in one result object and stops at the first stage that
 * leaves an error. The listing helper builds on it and strips the fixed header, so tests compare
 * just the code they wrote.
 */
#include "compile_fixture.hpp"

#include "base/io/memory_file.hpp"
#include "base/text/source.hpp"
#include "cog/ir/text_printer.hpp"
#include "cog/stages/constant_folding/constant_folding.hpp"
#include "cog/stages/generate_ast.hpp"
#include "cog/stages/generate_code/generate_code.hpp"
#include "cog/stages/semantic_analysis/semantic_analysis.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace tolm::cog::testing {

namespace {

// The stubs return fixed or echoed values, so results do not depend on a game world. The template
// arguments give the return type and the number of parameters.
void add_test_verbs(verbs::verb_table& table) {
    table.add_verb<void, 1>("sleep", [](float) {});
    table.add_verb<float, 0>("rand", [] { return 0.5f; });
    table.add_verb<int, 1>("getparam", [](int n) { return n; });
    table.add_verb<math::vector<3u, float>, 1>("getthingpos", [](int) { return math::vector<3u, float>(); });
    table.add_verb<bool, 1>("isthingmoving", [](int) { return false; });
    table.add_verb<void, 1>("returnex", [](vm::value) {});
    table.add_verb<vm::value, 0>("getvalue", [] { return vm::value(); });
    table.add_verb<void, 2>("setpos", [](int, math::vector<3u, float>) {});
    table.add_verb<int, 2>("max", [](int a, int b) { return a > b ? a : b; });
}

} // namespace

verbs::verb_table& test_verbs() {
    static verbs::verb_table table;
    // The initializer of a static runs once, so the verbs are added on the first call only; the
    // comma expression turns the void call into a value.
    static bool const filled = (add_test_verbs(table), true);
    (void)filled;
    return table;
}

// The symbols text must bring its own final newline, the code need not: "int x" without one would
// run into "int xend".
std::string cog_file(std::string const& code, std::string const& symbols) {
    return "symbols\n" + symbols + "end\ncode\n" + code + "\nend\n";
}

// Expects a fresh result: errors left in its report from an earlier run would stop this one after
// parsing.
void run_stages(std::string const& text, staged_compile& result, last_stage last) {
    compiler const constants_of(test_verbs());
    text::source source(text);
    result.unit = stages::generate_ast(source, result.report, result.factory);
    result.reached = last_stage::parse;
    if (last == last_stage::parse || result.report.get_error_count() != 0 || result.unit == nullptr) {
        return;
    }

    stages::semantic_analysis::semantic_analysis(result.unit, result.compiled.symbols,
                                                 constants_of.get_constants(), test_verbs(), result.report);
    // Set before the errors are looked at, so a stage that failed still counts as reached.
    result.reached = last_stage::analysis;
    if (last == last_stage::analysis || result.report.get_error_count() != 0) {
        return;
    }

    stages::constant_folding::constant_folding(result.factory, result.unit, result.compiled.symbols,
                                               constants_of.get_constants(), result.report);
    result.reached = last_stage::folding;
    if (last == last_stage::folding || result.report.get_error_count() != 0) {
        return;
    }

    std::ostringstream out;
    ir::textPrinter printer(out);
    stages::generate_code::generate_code(result.unit, printer, result.report);
    // No error check follows generation, so a listing can be present beside errors; callers have
    // to look at the report too.
    result.listing = out.str();
    result.reached = last_stage::generation;
}

std::string code_listing(std::string const& code, std::string const& symbols) {
    staged_compile result;
    run_stages(cog_file(code, symbols), result);
    EXPECT_EQ(result.report.get_error_count(), 0u) << code << "\n" << diagnostics_of(result.report);
    std::string const header = "; ==============================\n"
                               "; COG compiler diagnostic output\n"
                               "; ==============================\n"
                               "\t\tret\n";
    // An early stop leaves the listing empty. That compares unequal here and is returned whole,
    // before substr could be given an offset past its end.
    if (result.listing.compare(0, header.size(), header) != 0) {
        ADD_FAILURE() << "no listing header for " << code;
        return result.listing;
    }
    return result.listing.substr(header.size());
}

std::string diagnostics_of(diagnostics::stored_report const& report) {
    std::ostringstream out;
    for (auto const& e : report.get_errors()) {
        out << e.level << ' ' << e.stage << " (" << e.location.first_line << ',' << e.location.first_col
            << "): " << e.reason << '\n';
    }
    return out.str();
}

void compile_text(std::string const& text, script& out, diagnostics::report& report,
                  std::string const& path) {
    io::memory_file file;
    file.write(text.data(), static_cast<unsigned int>(text.size()));
    // Back to the start, so that the compiler reads the text from its first byte.
    file.set_position(0);
    compiler(test_verbs()).compile(path, file, out, report);
}

} // namespace tolm::cog::testing
