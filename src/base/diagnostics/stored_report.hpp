#pragma once

#include "base/diagnostics/error.hpp"
#include "base/diagnostics/report.hpp"

#include <vector>

namespace tolm::diagnostics {

// Keeps diagnostics in arrival order and replays them into another report.
class stored_report : public report {
public:
    void add_error(std::string const& stage, std::string const& reason,
                   error_location const& location) override;
    void add_warning(std::string const& stage, std::string const& reason,
                     error_location const& location) override;
    void add_critical_error(std::string const& stage, std::string const& reason) override;

    unsigned int get_error_count() const override { return error_count; }
    unsigned int get_warning_count() const override { return warning_count; }

    void repeat(report& other) const;

    std::vector<error> const& get_errors() const { return errors; }

private:
    std::vector<error> errors;
    unsigned int error_count = 0;
    unsigned int warning_count = 0;
};

} // namespace tolm::diagnostics
