/*
 * Gives each kind of diagnostic a function with fixed wording and severity, so that callers supply
 * only the facts. Each function builds its message, through fill where something is inserted, and
 * makes one call on the report: add_error, add_warning, or add_critical_error where there is no
 * location to give. Reporting does not replace error handling: the caller must still abandon the
 * work itself, as internal_load does by throwing after file_not_found.
 */
#include "base/diagnostics/helper.hpp"

#include <boost/format.hpp>

#include <locale>

namespace tolm::diagnostics::helper {

namespace {

// Fills a printf-style pattern; the arguments are inserted as they are, so a
// '%' inside one stays literal. The classic locale keeps numbers ungrouped.
template <typename... ArgT>
std::string fill(char const* pattern, ArgT const&... args) {
    // boost::format throws when the number of arguments differs from what the pattern asks for, so
    // change a pattern and its call together: "expected identifier '%s', found '%s'" takes exactly
    // two.
    boost::format text(pattern, std::locale::classic());
    (text % ... % args);
    return text.str();
}

// The stage of the four functions below that take no stage parameter; the others get theirs from
// the caller.
std::string const scanner_stage = "scanner";

} // namespace

// The wording equals that of unexpected_end_of_file_in_string, so only the stage tells the two
// apart.
void eof_in_string_literal(report& report, error_location const& location) {
    report.add_error(scanner_stage, "unexpected end of file in string", location);
}

void unescaped_newline_in_string(report& report, error_location const& location) {
    report.add_error(scanner_stage, "unescaped newline in string", location);
}

// The input goes between the quotes unescaped, so a control character reaches the report as it is.
void unrecognized_input(report& report, std::string const& input, error_location const& location) {
    report.add_error(scanner_stage, fill("illegal character '%s'", input), location);
}

// The pattern supplies the backslash, so sequence must come without it: q gives unknown escape
// sequence '\q'.
void unknown_escape_sequence(report& report, std::string const& sequence, error_location const& location) {
    report.add_error(scanner_stage, fill("unknown escape sequence '\\%s'", sequence), location);
}

void unexpected_end_of_file_in_string(report& report, std::string const& stage,
                                      error_location const& location) {
    report.add_error(stage, "unexpected end of file in string", location);
}

void unexpected_end_of_line_in_string(report& report, std::string const& stage,
                                      error_location const& location) {
    report.add_error(stage, "unexpected end of line in string", location);
}

void unexpected_end_of_file(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "unexpected end of file", location);
}

void unexpected_end_of_line(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "unexpected end of line", location);
}

// Inserts what without quotes, so it can be a description as well as a token: "a closing bracket"
// gives expected a closing bracket.
void expected(report& report, std::string const& stage, std::string const& what,
              error_location const& location) {
    report.add_error(stage, fill("expected %s", what), location);
}

// Gives the same text as expected called with "string".
void expected_string(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "expected string", location);
}

void expected_number(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "expected number", location);
}

void expected_filename(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "expected filename", location);
}

// The parameters put found before expected, but the message names expected first, hence the
// reversed order in fill. Both are strings, so a swap would still compile. With found x and
// expected end, the text is expected identifier 'end', found 'x'.
void expected_identifier(report& report, std::string const& stage, std::string const& found,
                         std::string const& expected, error_location const& location) {
    report.add_error(stage, fill("expected identifier '%s', found '%s'", expected, found), location);
}

// Takes found before expected, like expected_identifier, and turns them round for the message in
// the same way.
void expected_punctuator(report& report, std::string const& stage, std::string const& found,
                         std::string const& expected, error_location const& location) {
    report.add_error(stage, fill("expected punctuator '%s', found '%s'", expected, found), location);
}

// Takes the same parameters as expected_punctuator, but neither found nor expected appears in the
// text.
void expected_label(report& report, std::string const& stage, std::string const& /*found*/,
                    std::string const& /*expected*/, error_location const& location) {
    report.add_error(stage, "expected label", location);
}

// The offending text is left out, so the location alone shows what stands in place of the end.
void expected_end_of_file(report& report, std::string const& stage, std::string const& /*found*/,
                          error_location const& location) {
    report.add_error(stage, "expected end of file", location);
}

void file_corrupt(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "file corrupt", location);
}

// A critical error has no location, so the message must carry the name. internal_load passes the
// name as requested, without a root, because no root had it.
void file_not_found(report& report, std::string const& stage, std::string const& filename) {
    report.add_critical_error(stage, fill("file '%s' not found", filename));
}

// Comes after anything the loader reported itself, such as a compile log. When a nested load fails
// with a std::exception, each internal_load it passes through adds this message, the innermost
// first.
void could_not_load_file(report& report, std::string const& stage, std::string const& filename) {
    report.add_critical_error(stage, fill("file '%s' was not loaded", filename));
}

// Carries no location, so feature has to say enough by itself to be found.
void feature_not_implemented(report& report, std::string const& stage, std::string const& feature) {
    report.add_critical_error(stage, fill("feature not implemented: %s", feature));
}

void template_redefinition(report& report, std::string const& stage, std::string const& name,
                           error_location const& location) {
    report.add_error(stage, fill("template '%s' redefinition", name), location);
}

// Meant for a symbol that takes no default value; assign_to_rvalue covers a target that cannot be
// assigned to.
void illegal_assignment(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "symbol does not accept a default value", location);
}

// Names neither of the types, so the location has to lead to the expression.
void type_mismatch(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "type mismatch", location);
}

void break_outside_loop(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "break outside loop scope", location);
}

void illegal_void_result(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "value expected, but expression has result type 'void'", location);
}

// Only a warning, unlike type_mismatch and illegal_void_result, so a counting_report leaves its
// error count unchanged.
void result_not_boolean(report& report, std::string const& stage, error_location const& location) {
    report.add_warning(stage, "boolean expression expected", location);
}

void assign_to_rvalue(report& report, std::string const& stage, error_location const& location) {
    report.add_error(stage, "assignment target is not an L-value", location);
}

void unknown_type(report& report, std::string const& stage, std::string const& type_name,
                  error_location const& location) {
    report.add_error(stage, fill("unknown type '%s'", type_name), location);
}

// An unknown extension is a warning, whereas an unknown type or verb is an error.
void unknown_extension(report& report, std::string const& stage, std::string const& extension,
                       error_location const& location) {
    report.add_warning(stage, fill("unknown extension '%s'", extension), location);
}

// For a value given to an extension that takes none. extension_value_missing is the opposite case,
// and extension_type_mismatch is for a value of the wrong type.
void illegal_extension_assignment(report& report, std::string const& stage, std::string const& extension,
                                  error_location const& location) {
    report.add_error(stage, fill("extension '%s' does not accept a value", extension), location);
}

void extension_type_mismatch(report& report, std::string const& stage, std::string const& extension,
                             error_location const& location) {
    report.add_error(stage, fill("extension '%s' value type mismatch", extension), location);
}

// A warning, whereas template_redefinition and label_redefinition report errors.
void symbol_redefinition(report& report, std::string const& stage, std::string const& symbol,
                         error_location const& location) {
    report.add_warning(stage, fill("symbol '%s' redefinition", symbol), location);
}

void extension_redefinition(report& report, std::string const& stage, std::string const& extension,
                            error_location const& location) {
    report.add_warning(stage, fill("extension '%s' redefinition", extension), location);
}

void extension_value_missing(report& report, std::string const& stage, std::string const& extension,
                             error_location const& location) {
    report.add_error(stage, fill("extension '%s' requires a value", extension), location);
}

// The message names the extension but not the symbol, so the location should identify the symbol.
void illegal_extension(report& report, std::string const& stage, std::string const& extension,
                       error_location const& location) {
    report.add_warning(stage, fill("symbol does not accept extension '%s'", extension), location);
}

void label_inside_block(report& report, std::string const& stage, std::string const& label,
                        error_location const& location) {
    report.add_warning(stage, fill("label '%s' inside block expression", label), location);
}

void unknown_verb(report& report, std::string const& stage, std::string const& verb,
                  error_location const& location) {
    report.add_error(stage, fill("unknown verb '%s'", verb), location);
}

// Both counts are unsigned, so swapping them would still compile: expected first, then found. For
// the verb move with 2 and 3, the text is verb 'move' expects 2 arguments, found 3.
void invalid_argument_count(report& report, std::string const& stage, std::string const& verb,
                            unsigned int expected_count, unsigned int found_count,
                            error_location const& location) {
    report.add_error(
        stage, fill("verb '%s' expects %d arguments, found %d", verb, expected_count, found_count), location);
}

// Counts as a warning; callers that need an error for a missing definition have
// call_to_unused_label and undefined_array_base.
void undefined_symbol(report& report, std::string const& stage, std::string const& symbol,
                      error_location const& location) {
    report.add_warning(stage, fill("symbol '%s' used without being defined", symbol), location);
}

// Despite the name, the message is about a label that is called but has no definition.
void call_to_unused_label(report& report, std::string const& stage, std::string const& label,
                          error_location const& location) {
    report.add_error(stage, fill("label '%s' is called but not defined", label), location);
}

void label_redefinition(report& report, std::string const& stage, std::string const& label,
                        error_location const& location) {
    report.add_error(stage, fill("label '%s' already defined", label), location);
}

// A warning, so an export without its label does not raise the error count, while a call to an
// undefined label does.
void missing_export(report& report, std::string const& stage, std::string const& message_name,
                    error_location const& location) {
    report.add_warning(stage, fill("message '%s' exported but label not defined", message_name), location);
}

// An error, unlike undefined_symbol, so the caller's choice between the two decides which count of
// a counting_report goes up.
void undefined_array_base(report& report, std::string const& stage, std::string const& name,
                          error_location const& location) {
    report.add_error(stage, fill("undefined array base '%s'", name), location);
}

} // namespace tolm::diagnostics::helper
