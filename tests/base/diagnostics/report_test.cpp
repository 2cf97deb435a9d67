/*
 * Checks what becomes of a diagnostic once a report receives it: stream_report writes a line,
 * stored_report keeps it for replay into another report, and print_event_report fires it as an
 * event. The printed form is the one an error converts to, and critical errors are counted
 * together with ordinary errors. The last tests cover that conversion, the comparison of locations
 * and the event path.
 */
#include "base/diagnostics/error.hpp"
#include "base/diagnostics/print_event_report.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/diagnostics/stream_report.hpp"

#include <gtest/gtest.h>

#include "base/events/print.hpp"
#include "base/utility/event_bus.hpp"

#include <sstream>
#include <vector>

using namespace tolm::diagnostics;

TEST(stream_report, writes_the_line_form_of_warnings_and_errors) {
    std::ostringstream out;
    stream_report report(out);
    report.add_warning("Stage2::ExpressionVisitor", "boolean expression expected",
                       error_location("cog/door.cog", 3, 7, 3, 9));
    report.add_error("tokenizer", "expected string", error_location("a.jkl", 10, 2, 11, 1));
    // Just the start of the range is printed: 3,7 to 3,9 becomes (3,7).
    EXPECT_EQ(out.str(),
              "\"cog/door.cog\"(3,7): warning: boolean expression expected [Stage2::ExpressionVisitor]\n"
              "\"a.jkl\"(10,2): error: expected string [tokenizer]\n");
    EXPECT_EQ(report.get_warning_count(), 1U);
    EXPECT_EQ(report.get_error_count(), 1U);
}

TEST(stream_report, quotes_ampersands_and_double_quotes_in_paths) {
    std::ostringstream out;
    stream_report report(out);
    report.add_error("s", "r", error_location("a\"b&c.jkl", 1, 2, 1, 2));
    // The ampersand is the escape character, so it is put before a double quote and before itself:
    // a"b&c becomes a&"b&&c.
    EXPECT_EQ(out.str(), "\"a&\"b&&c.jkl\"(1,2): error: r [s]\n");
}

TEST(stream_report, critical_errors_have_no_location_and_count_as_errors) {
    std::ostringstream out;
    stream_report report(out);
    report.add_warning("s", "w", error_location());
    report.add_critical_error("contentmanager", "file 'x' not found");
    // A default location still prints, as "unknown"(1,1), whereas a critical error has no location
    // part.
    EXPECT_EQ(out.str(),
              "\"unknown\"(1,1): warning: w [s]\ncritical error: file 'x' not found [contentmanager]\n");
    EXPECT_EQ(report.get_warning_count(), 1U);
    EXPECT_EQ(report.get_error_count(), 1U);
}

TEST(stored_report, repeats_in_arrival_order_without_changing_itself) {
    stored_report stored;
    stored.add_warning("a", "one", error_location("f", 1, 1, 1, 1));
    stored.add_error("b", "two", error_location("f", 2, 3, 2, 4));
    stored.add_critical_error("c", "three");
    std::ostringstream out;
    stream_report report(out);
    stored.repeat(report);
    EXPECT_EQ(out.str(),
              "\"f\"(1,1): warning: one [a]\n\"f\"(2,3): error: two [b]\ncritical error: three [c]\n");
    EXPECT_EQ(report.get_warning_count(), 1U);
    EXPECT_EQ(report.get_error_count(), 2U);
    EXPECT_EQ(stored.get_errors().size(), 3U);
    // Replaying again adds to the target's counters: one error and one critical error make 2, then
    // 4. The stored report keeps its own count of 2.
    stored.repeat(report);
    EXPECT_EQ(report.get_error_count(), 4U);
    EXPECT_EQ(stored.get_error_count(), 2U);
}

TEST(error, converts_to_the_form_of_its_level) {
    error_location const where("x.cog", 4, 5, 6, 7);
    EXPECT_EQ(static_cast<std::string>(error(error_level::error, "s", "r", where)),
              "\"x.cog\"(4,5): error: r [s]");
    EXPECT_EQ(static_cast<std::string>(error(error_level::critical_error, "s", "r", where)),
              "critical error: r [s]");
    // A level outside the enumerators converts to an empty string instead of borrowing another
    // level's form.
    EXPECT_EQ(static_cast<std::string>(error(static_cast<error_level>(7), "s", "r", where)), "");
    std::ostringstream out;
    out << static_cast<error_level>(3);
    EXPECT_EQ(out.str(), "");
}

TEST(error_location, equality_takes_every_member) {
    EXPECT_EQ(error_location(), error_location("unknown", 1, 1, 1, 1));
    // Just the last column differs, the member easiest to forget in a comparison.
    EXPECT_NE(error_location("f", 1, 2, 3, 4), error_location("f", 1, 2, 3, 5));
    EXPECT_NE(error_location("f", 1, 2, 3, 4), error_location("g", 1, 2, 3, 4));
}

TEST(print_event_report, fires_each_diagnostic_as_a_print_event_from_the_parent) {
    tolm::utility::event_bus root;
    tolm::utility::event_bus child(&root);
    std::vector<std::string> printed;
    root.add_handler<tolm::events::print>(
        [&](tolm::events::print& e) { printed.push_back("root " + e.text); });
    child.add_handler<tolm::events::print>(
        [&](tolm::events::print& e) { printed.push_back("child " + e.text); });
    // The report is given the child bus, yet handlers on both buses run for each diagnostic, the
    // root's before the child's.
    print_event_report report(child);
    report.add_warning("s", "w", error_location("f", 2, 3, 2, 4));
    report.add_critical_error("c", "x");
    EXPECT_EQ(printed,
              (std::vector<std::string>{"root \"f\"(2,3): warning: w [s]", "child \"f\"(2,3): warning: w [s]",
                                        "root critical error: x [c]", "child critical error: x [c]"}));
    EXPECT_EQ(report.get_warning_count(), 1U);
    EXPECT_EQ(report.get_error_count(), 1U);
}
