#pragma once

#include "base/diagnostics/counting_report.hpp"

namespace tolm::utility {
class event_bus;
}

namespace tolm::diagnostics {

// Turns each diagnostic into a print event.
class print_event_report : public counting_report {
public:
    explicit print_event_report(utility::event_bus& bus) : bus(bus) {}

protected:
    void deliver(error const& e) override;

private:
    utility::event_bus& bus;
};

} // namespace tolm::diagnostics
