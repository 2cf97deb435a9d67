#pragma once

#include <boost/filesystem/path.hpp>

namespace tolm::diagnostics {

// Where a diagnostic points: a file and the first and last line and column.
class error_location {
public:
    boost::filesystem::path filename = "unknown";
    unsigned int first_line = 1;
    unsigned int first_col = 1;
    unsigned int last_line = 1;
    unsigned int last_col = 1;

    error_location() = default;
    error_location(boost::filesystem::path filename, unsigned int first_line, unsigned int first_col,
                   unsigned int last_line, unsigned int last_col)
        : filename(std::move(filename)), first_line(first_line), first_col(first_col), last_line(last_line),
          last_col(last_col) {}

    bool operator==(error_location const&) const = default;
};

} // namespace tolm::diagnostics
