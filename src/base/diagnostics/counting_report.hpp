#pragma once

#include "base/diagnostics/error.hpp"
#include "base/diagnostics/report.hpp"

namespace tolm::diagnostics {

// A report that turns each diagnostic into an error record and counts it
// once it is delivered to its implementation (critical errors as errors).
class counting_report : public report {
public:
    void add_error(std::string const& stage, std::string const& reason,
                   error_location const& location) override;
    void add_warning(std::string const& stage, std::string const& reason,
                     error_location const& location) override;
    // A critical error carries the default location.
    void add_critical_error(std::string const& stage, std::string const& reason) override;

    unsigned int get_error_count() const override { return error_count; }
    unsigned int get_warning_count() const override { return warning_count; }

protected:
    virtual void deliver(error const& e) = 0;

private:
    unsigned int error_count = 0;
    unsigned int warning_count = 0;
};

} // namespace tolm::diagnostics
