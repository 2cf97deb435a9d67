#include "base/diagnostics/print_event_report.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/diagnostics/stream_report.hpp"
#include "base/events/print.hpp"
#include "base/utility/event_bus.hpp"

namespace tolm::diagnostics {

// stream_report

void stream_report::add_error(std::string const& stage, std::string const& reason,
                              error_location const& location) {
    stream << FormatLineError(error(error_level::error, stage, reason, location)) << std::endl;
    ++error_count;
}

void stream_report::add_warning(std::string const& stage, std::string const& reason,
                                error_location const& location) {
    stream << FormatLineError(error(error_level::warning, stage, reason, location)) << std::endl;
    ++warning_count;
}

void stream_report::add_critical_error(std::string const& stage, std::string const& reason) {
    stream << FormatError(error(error_level::critical_error, stage, reason, error_location())) << std::endl;
    ++error_count;
}

// stored_report

void stored_report::add_error(std::string const& stage, std::string const& reason,
                              error_location const& location) {
    errors.emplace_back(error_level::error, stage, reason, location);
    ++error_count;
}

void stored_report::add_warning(std::string const& stage, std::string const& reason,
                                error_location const& location) {
    errors.emplace_back(error_level::warning, stage, reason, location);
    ++warning_count;
}

void stored_report::add_critical_error(std::string const& stage, std::string const& reason) {
    errors.emplace_back(error_level::critical_error, stage, reason, error_location());
    ++error_count;
}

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
            other.add_critical_error(e.stage, e.reason);
            break;
        }
    }
}

// print_event_report

namespace {

void fire_print(utility::event_bus& bus, error const& e) {
    events::print event{static_cast<std::string>(e)};
    bus.fire_event(event);
}

} // namespace

void print_event_report::add_error(std::string const& stage, std::string const& reason,
                                   error_location const& location) {
    fire_print(bus, error(error_level::error, stage, reason, location));
    ++error_count;
}

void print_event_report::add_warning(std::string const& stage, std::string const& reason,
                                     error_location const& location) {
    fire_print(bus, error(error_level::warning, stage, reason, location));
    ++warning_count;
}

void print_event_report::add_critical_error(std::string const& stage, std::string const& reason) {
    fire_print(bus, error(error_level::critical_error, stage, reason, error_location()));
    ++error_count;
}

} // namespace tolm::diagnostics
