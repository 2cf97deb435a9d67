#pragma once

#include "base/diagnostics/error_location.hpp"

#include <string>

namespace tolm::diagnostics {

// The sink of every warning, error and critical error of the system.
// Critical errors count as errors.
class report {
public:
    virtual ~report() = default;

    virtual void add_error(std::string const& stage, std::string const& reason,
                           error_location const& location) = 0;
    virtual void add_warning(std::string const& stage, std::string const& reason,
                             error_location const& location) = 0;
    virtual void add_critical_error(std::string const& stage, std::string const& reason) = 0;

    virtual unsigned int get_error_count() const = 0;
    virtual unsigned int get_warning_count() const = 0;
};

} // namespace tolm::diagnostics
