#pragma once

#include "base/diagnostics/report.hpp"

namespace tolm::utility {
class event_bus;
}

namespace tolm::diagnostics {

// Turns each diagnostic into a print event.
class print_event_report : public report {
public:
    explicit print_event_report(utility::event_bus& bus) : bus(bus) {}

    void add_error(std::string const& stage, std::string const& reason,
                   error_location const& location) override;
    void add_warning(std::string const& stage, std::string const& reason,
                     error_location const& location) override;
    void add_critical_error(std::string const& stage, std::string const& reason) override;

    unsigned int get_error_count() const override { return error_count; }
    unsigned int get_warning_count() const override { return warning_count; }

private:
    utility::event_bus& bus;
    unsigned int error_count = 0;
    unsigned int warning_count = 0;
};

} // namespace tolm::diagnostics
