#pragma once

#include "base/diagnostics/report.hpp"

#include <ostream>

namespace tolm::diagnostics {

// Writes each diagnostic as one flushed line.
class stream_report : public report {
public:
    explicit stream_report(std::ostream& stream) : stream(stream) {}

    void add_error(std::string const& stage, std::string const& reason,
                   error_location const& location) override;
    void add_warning(std::string const& stage, std::string const& reason,
                     error_location const& location) override;
    void add_critical_error(std::string const& stage, std::string const& reason) override;

    unsigned int get_error_count() const override { return error_count; }
    unsigned int get_warning_count() const override { return warning_count; }

private:
    std::ostream& stream;
    unsigned int error_count = 0;
    unsigned int warning_count = 0;
};

} // namespace tolm::diagnostics
