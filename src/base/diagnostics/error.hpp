#pragma once

#include "base/diagnostics/error_level.hpp"
#include "base/diagnostics/error_location.hpp"

#include <string>

namespace tolm::diagnostics {

// One diagnostic as a value.
class error {
public:
    error_level level;
    std::string stage;
    std::string reason;
    error_location location;

    error(error_level level, std::string stage, std::string reason, error_location location)
        : level(level), stage(std::move(stage)), reason(std::move(reason)), location(std::move(location)) {}

    // The line form for warnings and errors, the critical form for critical
    // errors, empty for any other level value.
    explicit operator std::string() const;
};

// "path"(line,col): level: reason [stage]
std::string FormatLineError(error const& e);
// level: reason [stage]
std::string FormatError(error const& e);

} // namespace tolm::diagnostics
