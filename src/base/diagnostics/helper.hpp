/*
 * Declares free functions that each take a report to write to, the values that go into the text
 * and, for most of them, the location it refers to. The scanner's functions take no stage; the
 * rest take it from the caller, so one text can serve several stages. Control comes back to the
 * caller after the call, so the caller itself has to stop, skip or recover. Whether anything was
 * reported can be read afterwards from the counts of the same report object. Neighbouring string
 * parameters share one type, so the compiler does not notice when two of them are swapped.
 */
#pragma once

#include "base/diagnostics/error_location.hpp"
#include "base/diagnostics/report.hpp"

#include <string>

// The catalogue of shared diagnostic texts. Each function fills in its text and
// reports it once, at a fixed level; nothing is returned or thrown.
namespace tolm::diagnostics::helper {

// Script scanner (stage "scanner").
void eof_in_string_literal(report& report, error_location const& location);
void unescaped_newline_in_string(report& report, error_location const& location);
// The input is a std::string, and a char does not convert to one implicitly, so a single character
// has to be wrapped by the caller first.
void unrecognized_input(report& report, std::string const& input, error_location const& location);
void unknown_escape_sequence(report& report, std::string const& sequence, error_location const& location);

// Files, input and text.
void unexpected_end_of_file_in_string(report& report, std::string const& stage,
                                      error_location const& location);
// Takes the stage from the caller, unlike unescaped_newline_in_string above, so code outside the
// scanner can report under its own stage name.
void unexpected_end_of_line_in_string(report& report, std::string const& stage,
                                      error_location const& location);
void unexpected_end_of_file(report& report, std::string const& stage, error_location const& location);
void unexpected_end_of_line(report& report, std::string const& stage, error_location const& location);
// The stage comes before the description of what was expected. No found text is passed, so a
// caller that wants to show what it met instead needs one of the functions below with a found
// parameter.
void expected(report& report, std::string const& stage, std::string const& what,
              error_location const& location);
void expected_string(report& report, std::string const& stage, error_location const& location);
void expected_number(report& report, std::string const& stage, error_location const& location);
void expected_filename(report& report, std::string const& stage, error_location const& location);
// The found text comes before the expected one: a caller that wanted "b" but met "a" passes "a",
// then "b". The same order holds for the punctuator and label versions.
void expected_identifier(report& report, std::string const& stage, std::string const& found,
                         std::string const& expected, error_location const& location);
void expected_punctuator(report& report, std::string const& stage, std::string const& found,
                         std::string const& expected, error_location const& location);
void expected_label(report& report, std::string const& stage, std::string const& found,
                    std::string const& expected, error_location const& location);
// Only the found text is passed, because what was expected is fixed by the function itself.
void expected_end_of_file(report& report, std::string const& stage, std::string const& found,
                          error_location const& location);
void file_corrupt(report& report, std::string const& stage, error_location const& location);
// Has no location parameter: the file name is what points the user to the subject. The same goes
// for could_not_load_file.
void file_not_found(report& report, std::string const& stage, std::string const& filename);
void could_not_load_file(report& report, std::string const& stage, std::string const& filename);
// Without a location, the feature string is all that tells the user which construct was met, so it
// should be specific.
void feature_not_implemented(report& report, std::string const& stage, std::string const& feature);
void template_redefinition(report& report, std::string const& stage, std::string const& name,
                           error_location const& location);

// Script compiler.
void illegal_assignment(report& report, std::string const& stage, error_location const& location);
// Neither of the two types is passed, so the location has to lead the user to the mismatch.
void type_mismatch(report& report, std::string const& stage, error_location const& location);
void break_outside_loop(report& report, std::string const& stage, error_location const& location);
void illegal_void_result(report& report, std::string const& stage, error_location const& location);
void result_not_boolean(report& report, std::string const& stage, error_location const& location);
void assign_to_rvalue(report& report, std::string const& stage, error_location const& location);
void unknown_type(report& report, std::string const& stage, std::string const& type_name,
                  error_location const& location);
void unknown_extension(report& report, std::string const& stage, std::string const& extension,
                       error_location const& location);
void illegal_extension_assignment(report& report, std::string const& stage, std::string const& extension,
                                  error_location const& location);
// Differs from type_mismatch in naming the extension concerned.
void extension_type_mismatch(report& report, std::string const& stage, std::string const& extension,
                             error_location const& location);
void symbol_redefinition(report& report, std::string const& stage, std::string const& symbol,
                         error_location const& location);
void extension_redefinition(report& report, std::string const& stage, std::string const& extension,
                            error_location const& location);
void extension_value_missing(report& report, std::string const& stage, std::string const& extension,
                             error_location const& location);
void illegal_extension(report& report, std::string const& stage, std::string const& extension,
                       error_location const& location);
void label_inside_block(report& report, std::string const& stage, std::string const& label,
                        error_location const& location);
void unknown_verb(report& report, std::string const& stage, std::string const& verb,
                  error_location const& location);
// Here the expected count comes before the found one, the reverse of the found and expected
// strings above, and a swap still compiles. A verb that takes 2 arguments but got 3 is reported
// with 2, 3. Both are unsigned, so a negative int passed here would turn into a huge count.
void invalid_argument_count(report& report, std::string const& stage, std::string const& verb,
                            unsigned int expected_count, unsigned int found_count,
                            error_location const& location);
void undefined_symbol(report& report, std::string const& stage, std::string const& symbol,
                      error_location const& location);
void call_to_unused_label(report& report, std::string const& stage, std::string const& label,
                          error_location const& location);
void label_redefinition(report& report, std::string const& stage, std::string const& label,
                        error_location const& location);
void missing_export(report& report, std::string const& stage, std::string const& message_name,
                    error_location const& location);
void undefined_array_base(report& report, std::string const& stage, std::string const& name,
                          error_location const& location);

} // namespace tolm::diagnostics::helper
