#pragma once

#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tolm::test {

// A diagnostic as "level [stage] reason @line:col"; a critical error carries
// no location.
inline std::string describe(diagnostics::error const& e) {
    std::ostringstream line;
    line << e.level << " [" << e.stage << "] " << e.reason;
    if (e.level != diagnostics::error_level::critical_error) {
        line << " @" << e.location.first_line << ":" << e.location.first_col;
    }
    return line.str();
}

// A content manager over an in-memory file system that keeps every
// diagnostic.
class loader_test : public ::testing::Test {
protected:
    // Every diagnostic in arrival order, described.
    std::vector<std::string> diagnostics() const {
        std::vector<std::string> lines;
        for (auto const& e : report.get_errors()) {
            lines.push_back(describe(e));
        }
        return lines;
    }

    memory_file_system files;
    diagnostics::stored_report report;
    content::content_manager manager{report, files};
};

} // namespace tolm::test
