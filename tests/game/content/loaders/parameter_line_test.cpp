/*
 * Checks that reading one parameter line passes known names to their handlers, reports unknown
 * ones, and stops at the line's end with the tokenizer's line mode as it was. A helper runs the
 * reader with a single handler and returns what that handler gathered, so each test compares plain
 * strings.
 */
#include "base/diagnostics/stored_report.hpp"
#include "base/text/tokenizer.hpp"
#include "game/content/loaders/parameter_line.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace tolm;

namespace {

using handler = std::function<void(text::tokenizer&)>;

// Reads one parameter line with the given line mode, recording what it read.
std::string read_line(text::tokenizer& tokenizer, diagnostics::report& report) {
    std::string read;
    // The key is lower case while the test's input also has "SIZE", so a match shows that case is
    // ignored.
    std::map<std::string, handler> const handlers = {
        {"size", [&](text::tokenizer& t) { read += "size=" + t.get_space_delimited_string() + ";"; }},
    };
    content::loaders::read_parameter_line(tokenizer, handlers, "test", "unknown '%s'", report,
                                          [&](handler const& h) { h(tokenizer); });
    return read;
}

} // namespace

TEST(parameter_line, reads_to_the_end_of_the_line_and_restores_line_mode) {
    for (bool const line_mode : {false, true}) {
        text::source src("SIZE=0.5 odd=7\nsize=9");
        diagnostics::stored_report report;
        text::tokenizer tokenizer(src, report);
        tokenizer.set_line_mode(line_mode);
        EXPECT_EQ(read_line(tokenizer, report), "size=0.5;");
        EXPECT_EQ(tokenizer.get_line_mode(), line_mode);
        ASSERT_EQ(report.get_errors().size(), 1U);
        EXPECT_EQ(report.get_errors()[0].reason, "unknown 'odd'");
        EXPECT_EQ(report.get_errors()[0].location.first_col, 10U);
        // Starts at the second line only if the first call consumed the newline and the unknown
        // parameter's value.
        EXPECT_EQ(read_line(tokenizer, report), "size=9;");
    }
}
