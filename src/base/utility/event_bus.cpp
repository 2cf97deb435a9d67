#include "base/utility/event_bus.hpp"

#include <algorithm>

namespace tolm::utility {

event_bus::event_bus(event_bus* parent) : parent(parent) {
    if (parent != nullptr) {
        parent->add_child(this);
    }
}

event_bus::~event_bus() {
    if (parent != nullptr) {
        parent->remove_child(this);
    }
}

void event_bus::add_child(event_bus* child) {
    children.push_back(child);
}

void event_bus::remove_child(event_bus* child) {
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

} // namespace tolm::utility
