#pragma once

#include "base/diagnostics/helper.hpp"
#include "base/diagnostics/report.hpp"
#include "base/io/exception.hpp"

#include <boost/filesystem/path.hpp>

namespace tolm::content::loaders {

// Reports a binary file as corrupt under the loader's stage, at the file's
// path with line and column 0, and gives the exception the loader throws.
inline io::file_corrupt_exception corrupt_file(diagnostics::report& report, char const* stage,
                                               boost::filesystem::path const& filename) {
    diagnostics::helper::file_corrupt(report, stage, diagnostics::error_location(filename, 0, 0, 0, 0));
    return io::file_corrupt_exception();
}

} // namespace tolm::content::loaders
