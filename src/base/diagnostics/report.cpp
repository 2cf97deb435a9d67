/*
 * Funnels the three add calls into one virtual deliver, which each kind of report implements:
 * writing a line, storing the error or firing an event. The counters are kept in the add calls, so
 * a new kind of report only has to supply deliver.
 */
#include "base/diagnostics/print_event_report.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/diagnostics/stream_report.hpp"
#include "base/events/print.hpp"
#include "base/utility/event_bus.hpp"

namespace tolm::diagnostics {

void counting_report::add_error(std::string const& stage, std::string const& reason,
                                error_location const& location) {
    // Delivery comes before counting, so code that runs inside deliver still reads the old count,
    // and a deliver that throws leaves it unchanged.
    deliver(error(error_level::error, stage, reason, location));
    ++error_count;
}

void counting_report::add_warning(std::string const& stage, std::string const& reason,
                                  error_location const& location) {
    deliver(error(error_level::warning, stage, reason, location));
    ++warning_count;
}

void counting_report::add_critical_error(std::string const& stage, std::string const& reason) {
    // Critical errors have no place in a source, so a default location fills the field.
    deliver(error(error_level::critical_error, stage, reason, error_location()));
    ++error_count;
}

void stream_report::deliver(error const& e) {
    stream << static_cast<std::string>(e) << std::endl;
}

// Goes through the add calls of the other report, which therefore counts the errors itself. The
// other report must not be this one, since appending to errors would invalidate the running loop.
void stored_report::repeat(report& other) const {
    for (auto const& e : errors) {
        switch (e.level) {
        case error_level::warning:
            other.add_warning(e.stage, e.reason, e.location);
            break;
        case error_level::error:
            other.add_error(e.stage, e.reason, e.location);
            break;
        case error_level::critical_error:
            // The stored location is dropped here, as add_critical_error takes none.
            other.add_critical_error(e.stage, e.reason);
            break;
        }
    }
}

void print_event_report::deliver(error const& e) {
    events::print event{static_cast<std::string>(e)};
    bus.fire_event(event);
}

} // namespace tolm::diagnostics
