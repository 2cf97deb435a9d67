/*
 * Describes where a piece of text lies in a source, for comparison and for conversion to the
 * diagnostics type.
 */
#pragma once

#include "base/diagnostics/error_location.hpp"

#include <boost/filesystem/path.hpp>

namespace tolm::text {

// A span of a source's text: lines and columns count from 1.
class location {
public:
    // Not owned: copying a location copies only the pointer, so the path must outlive its use
    // here. Null means that no file is named.
    boost::filesystem::path const* filename = nullptr;
    unsigned int first_line = 1;
    unsigned int first_col = 1;
    unsigned int last_line = 1;
    unsigned int last_col = 1;

    location() = default;
    location(boost::filesystem::path const* filename, unsigned int first_line, unsigned int first_col,
             unsigned int last_line, unsigned int last_col)
        : filename(filename), first_line(first_line), first_col(first_col), last_line(last_line),
          last_col(last_col) {}

    bool operator==(location const& other) const {
        // Equal pointers settle it without comparing paths; different pointers still match when
        // their paths are equal. Null matches only null.
        bool const same_file =
            filename == other.filename ||
            (filename != nullptr && other.filename != nullptr && *filename == *other.filename);
        return same_file && first_line == other.first_line && first_col == other.first_col &&
               last_line == other.last_line && last_col == other.last_col;
    }

    // Implicit, so a location can be passed where an error_location is expected.
    operator diagnostics::error_location() const {
        return diagnostics::error_location(filename ? *filename : boost::filesystem::path("unknown"),
                                           first_line, first_col, last_line, last_col);
    }
};

} // namespace tolm::text
