/*
 * Renders diagnostics as text. The string conversion chooses the form by level: warnings and
 * errors show path and position, while critical errors omit them, since counting_report gives
 * those only a default location.
 */
#include "base/diagnostics/error.hpp"

#include <boost/filesystem/path.hpp>
#include <sstream>

namespace tolm::diagnostics {

std::ostream& operator<<(std::ostream& os, error_level level) {
    switch (level) {
    case error_level::warning:
        return os << "warning";
    case error_level::error:
        return os << "error";
    case error_level::critical_error:
        return os << "critical error";
    }
    return os;
}

// Only the first line and column are printed: "a.txt"(3,7): error: type mismatch [parser].
std::string FormatLineError(error const& e) {
    std::ostringstream os;
    // The path inserter quotes the path and writes '&' before '"' and '&'.
    os << e.location.filename << "(" << e.location.first_line << "," << e.location.first_col
       << "): " << e.level << ": " << e.reason << " [" << e.stage << "]";
    return os.str();
}

std::string FormatError(error const& e) {
    std::ostringstream os;
    os << e.level << ": " << e.reason << " [" << e.stage << "]";
    return os.str();
}

error::operator std::string() const {
    switch (level) {
    case error_level::warning:
    case error_level::error:
        return FormatLineError(*this);
    case error_level::critical_error:
        return FormatError(*this);
    }
    // Reached only by a level value outside the enumeration, for example one made by a cast.
    return std::string();
}

} // namespace tolm::diagnostics
