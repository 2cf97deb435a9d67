/*
 * Checks the level, text and stage that the diagnostics helpers hand to a report. A table pairs
 * helper calls with the entry they must leave, and one loop runs each row against a fresh
 * stored_report and compares the entry and the counters. A second test sends one helper through a
 * stream_report to pin the printed line too. The expected texts are written out in full, so a
 * change of wording in a helper needs the same change here.
 */
#include "base/diagnostics/helper.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/diagnostics/stream_report.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace tolm::diagnostics;

namespace {

// Four different numbers, none of them the default 1, so a helper that drops the location or mixes
// up lines and columns fails the comparison.
error_location const at("cog/door.cog", 3, 7, 4, 9);

// One row of the table: a helper call and the single entry it must leave in the report.
struct entry_case {
    // Labels the trace of a failure and is not looked up anywhere, so a helper may have several
    // rows told apart by a note in brackets.
    char const* entry;
    // Hides the differing parameter lists of the helpers behind one signature. The lambdas need no
    // capture because the location they pass is a namespace-scope constant.
    std::function<void(report&)> call;
    error_level level;
    // Compared as a whole, so quotes and spacing count.
    std::string reason;
    // In the rows that expect "scanner" the call passes no stage, so they check the one the helper
    // fills in. The other rows expect the stage they passed.
    std::string stage;
};

} // namespace

// Mind the argument order when adding rows, since it differs between helpers. expected_identifier
// and expected_punctuator take the found text first: "x", "y" gives "expected identifier 'y',
// found 'x'". invalid_argument_count takes the expected number first: 1, 2 gives "expects 1
// arguments, found 2".
TEST(helper, every_entry_reports_its_text_once_at_its_level) {
    namespace h = tolm::diagnostics::helper;
    // The short names keep the rows compact, and the loop reuses W and C to work out the expected
    // counts and location.
    auto const W = error_level::warning;
    auto const E = error_level::error;
    auto const C = error_level::critical_error;
    // Some rows guard against names being read as format strings: 'mat/100%s%d%%.mat' must come
    // back unchanged. The texts given to expected_label do not show in its message, which the row
    // passing "%s" confirms. The count 4294967295 would print as -1 if it were handled as a signed
    // 32-bit number. Levels do not follow from the wording: symbol_redefinition and
    // extension_redefinition are warnings, while template_redefinition and label_redefinition are
    // errors.
    std::vector<entry_case> const cases = {
        {"eof_in_string_literal", [](report& r) { h::eof_in_string_literal(r, at); }, E,
         "unexpected end of file in string", "scanner"},
        {"unescaped_newline_in_string", [](report& r) { h::unescaped_newline_in_string(r, at); }, E,
         "unescaped newline in string", "scanner"},
        {"unrecognized_input", [](report& r) { h::unrecognized_input(r, "$", at); }, E,
         "illegal character '$'", "scanner"},
        {"unknown_escape_sequence", [](report& r) { h::unknown_escape_sequence(r, "q", at); }, E,
         "unknown escape sequence '\\q'", "scanner"},
        {"unexpected_end_of_file_in_string",
         [](report& r) { h::unexpected_end_of_file_in_string(r, "tokenizer", at); }, E,
         "unexpected end of file in string", "tokenizer"},
        {"unexpected_end_of_line_in_string",
         [](report& r) { h::unexpected_end_of_line_in_string(r, "tokenizer", at); }, E,
         "unexpected end of line in string", "tokenizer"},
        {"unexpected_end_of_file", [](report& r) { h::unexpected_end_of_file(r, "episode", at); }, E,
         "unexpected end of file", "episode"},
        {"unexpected_end_of_line", [](report& r) { h::unexpected_end_of_line(r, "s", at); }, E,
         "unexpected end of line", "s"},
        {"expected", [](report& r) { h::expected(r, "episode", "entry number or end", at); }, E,
         "expected entry number or end", "episode"},
        {"expected_string", [](report& r) { h::expected_string(r, "tokenizer", at); }, E, "expected string",
         "tokenizer"},
        {"expected_number", [](report& r) { h::expected_number(r, "s", at); }, E, "expected number", "s"},
        {"expected_filename", [](report& r) { h::expected_filename(r, "s", at); }, E, "expected filename",
         "s"},
        {"expected_identifier", [](report& r) { h::expected_identifier(r, "tokenizer", "x", "y", at); }, E,
         "expected identifier 'y', found 'x'", "tokenizer"},
        {"expected_punctuator", [](report& r) { h::expected_punctuator(r, "tokenizer", "(", ")", at); }, E,
         "expected punctuator ')', found '('", "tokenizer"},
        {"expected_label", [](report& r) { h::expected_label(r, "tokenizer", "x", "y", at); }, E,
         "expected label", "tokenizer"},
        {"expected_label (other texts)", [](report& r) { h::expected_label(r, "tokenizer", "%s", "", at); },
         E, "expected label", "tokenizer"},
        {"expected_end_of_file", [](report& r) { h::expected_end_of_file(r, "tokenizer", "junk", at); }, E,
         "expected end of file", "tokenizer"},
        {"file_corrupt", [](report& r) { h::file_corrupt(r, "bitmap_loader::deserialize", at); }, E,
         "file corrupt", "bitmap_loader::deserialize"},
        {"file_not_found", [](report& r) { h::file_not_found(r, "contentmanager", "mat/100%s%d%%.mat"); }, C,
         "file 'mat/100%s%d%%.mat' not found", "contentmanager"},
        {"could_not_load_file", [](report& r) { h::could_not_load_file(r, "contentmanager", "a b.3do"); }, C,
         "file 'a b.3do' was not loaded", "contentmanager"},
        {"feature_not_implemented", [](report& r) { h::feature_not_implemented(r, "visitor", "for loops"); },
         C, "feature not implemented: for loops", "visitor"},
        {"template_redefinition", [](report& r) { h::template_redefinition(r, "s", "_walk", at); }, E,
         "template '_walk' redefinition", "s"},
        {"illegal_assignment", [](report& r) { h::illegal_assignment(r, "Stage1", at); }, E,
         "symbol does not accept a default value", "Stage1"},
        {"type_mismatch", [](report& r) { h::type_mismatch(r, "Stage2", at); }, E, "type mismatch", "Stage2"},
        {"break_outside_loop", [](report& r) { h::break_outside_loop(r, "Stage2", at); }, E,
         "break outside loop scope", "Stage2"},
        {"illegal_void_result", [](report& r) { h::illegal_void_result(r, "Stage2", at); }, E,
         "value expected, but expression has result type 'void'", "Stage2"},
        {"result_not_boolean", [](report& r) { h::result_not_boolean(r, "Stage2", at); }, W,
         "boolean expression expected", "Stage2"},
        {"assign_to_rvalue", [](report& r) { h::assign_to_rvalue(r, "Stage2", at); }, E,
         "assignment target is not an L-value", "Stage2"},
        {"unknown_type", [](report& r) { h::unknown_type(r, "Stage1", "widget", at); }, E,
         "unknown type 'widget'", "Stage1"},
        {"unknown_extension", [](report& r) { h::unknown_extension(r, "Stage1", "glow", at); }, W,
         "unknown extension 'glow'", "Stage1"},
        {"illegal_extension_assignment",
         [](report& r) { h::illegal_extension_assignment(r, "Stage1", "local", at); }, E,
         "extension 'local' does not accept a value", "Stage1"},
        {"extension_type_mismatch", [](report& r) { h::extension_type_mismatch(r, "Stage1", "mask", at); }, E,
         "extension 'mask' value type mismatch", "Stage1"},
        {"symbol_redefinition", [](report& r) { h::symbol_redefinition(r, "Stage1", "door", at); }, W,
         "symbol 'door' redefinition", "Stage1"},
        {"extension_redefinition", [](report& r) { h::extension_redefinition(r, "Stage1", "desc", at); }, W,
         "extension 'desc' redefinition", "Stage1"},
        {"extension_value_missing", [](report& r) { h::extension_value_missing(r, "Stage1", "linkid", at); },
         E, "extension 'linkid' requires a value", "Stage1"},
        {"illegal_extension", [](report& r) { h::illegal_extension(r, "Stage1", "nolink", at); }, W,
         "symbol does not accept extension 'nolink'", "Stage1"},
        {"label_inside_block", [](report& r) { h::label_inside_block(r, "Stage2", "inner", at); }, W,
         "label 'inner' inside block expression", "Stage2"},
        {"unknown_verb", [](report& r) { h::unknown_verb(r, "Stage2", "fly", at); }, E, "unknown verb 'fly'",
         "Stage2"},
        {"invalid_argument_count", [](report& r) { h::invalid_argument_count(r, "Stage2", "v", 1, 2, at); },
         E, "verb 'v' expects 1 arguments, found 2", "Stage2"},
        {"invalid_argument_count (large)",
         [](report& r) { h::invalid_argument_count(r, "Stage2", "v", 4294967295U, 12345, at); }, E,
         "verb 'v' expects 4294967295 arguments, found 12345", "Stage2"},
        {"undefined_symbol", [](report& r) { h::undefined_symbol(r, "Stage2", "ghost", at); }, W,
         "symbol 'ghost' used without being defined", "Stage2"},
        {"call_to_unused_label", [](report& r) { h::call_to_unused_label(r, "Stage1", "loop", at); }, E,
         "label 'loop' is called but not defined", "Stage1"},
        {"label_redefinition", [](report& r) { h::label_redefinition(r, "Stage1", "startup", at); }, E,
         "label 'startup' already defined", "Stage1"},
        {"missing_export", [](report& r) { h::missing_export(r, "Stage1", "activated", at); }, W,
         "message 'activated' exported but label not defined", "Stage1"},
        {"undefined_array_base", [](report& r) { h::undefined_array_base(r, "Stage2", "table", at); }, E,
         "undefined array base 'table'", "Stage2"},
    };

    for (auto const& c : cases) {
        // Adds the row's label to failure messages, which would otherwise point to the same lines
        // for every row.
        SCOPED_TRACE(c.entry);
        // A new report for each row, so the counters start at zero and the first entry belongs to
        // this call.
        stored_report report;
        c.call(report);
        // Must be an assertion and not an expectation, because front below is undefined on an
        // empty list. A failure here ends the whole test, so later rows are not run.
        ASSERT_EQ(report.get_errors().size(), 1U);
        auto const& e = report.get_errors().front();
        EXPECT_EQ(e.level, c.level);
        EXPECT_EQ(e.reason, c.reason);
        EXPECT_EQ(e.stage, c.stage);
        // Critical errors carry no location; the others pass theirs through.
        EXPECT_EQ(e.location, c.level == C ? error_location() : at);
        // Critical errors count as errors: a C row expects 0 warnings and 1 error, just like an E
        // row, and a W row expects 1 and 0.
        EXPECT_EQ(report.get_warning_count(), c.level == W ? 1U : 0U);
        EXPECT_EQ(report.get_error_count(), c.level == W ? 0U : 1U);
    }
}

// The table above compares stored fields; this covers the step from such an entry to its printed
// line.
TEST(helper, file_not_found_prints_one_critical_line_without_location) {
    std::ostringstream out;
    stream_report report(out);
    // The "%.b" in this name looks like the start of a printf conversion, so a name used as a
    // format would not print as given.
    helper::file_not_found(report, "contentmanager", "ui/100%.bm");
    // The line starts with the level, without the quoted path and position that located
    // diagnostics have, and ends with the stage in brackets.
    EXPECT_EQ(out.str(), "critical error: file 'ui/100%.bm' not found [contentmanager]\n");
    EXPECT_EQ(report.get_error_count(), 1U);
}
