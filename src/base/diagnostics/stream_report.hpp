#pragma once

#include "base/diagnostics/counting_report.hpp"

#include <ostream>

namespace tolm::diagnostics {

// Writes each diagnostic as one flushed line.
class stream_report : public counting_report {
public:
    explicit stream_report(std::ostream& stream) : stream(stream) {}

protected:
    void deliver(error const& e) override;

private:
    std::ostream& stream;
};

} // namespace tolm::diagnostics
