#pragma once

#include "base/diagnostics/counting_report.hpp"

#include <vector>

namespace tolm::diagnostics {

// Keeps diagnostics in arrival order and replays them into another report.
class stored_report : public counting_report {
public:
    void repeat(report& other) const;

    std::vector<error> const& get_errors() const { return errors; }

protected:
    void deliver(error const& e) override { errors.push_back(e); }

private:
    std::vector<error> errors;
};

} // namespace tolm::diagnostics
