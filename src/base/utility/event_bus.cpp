#include "base/utility/event_bus.hpp"

#include <cstddef>
#include <vector>

namespace tolm::utility {

event_bus::event_bus(event_bus* parent) : parent(parent) {
    if (parent != nullptr) {
        parent->add_child(this);
    }
}

event_bus::~event_bus() {
    // No bus that held this one walks into it or counts its handlers.
    while (!holders.empty()) {
        holders.back()->remove_child(this);
    }
    for (event_bus* child : children) {
        std::erase(child->holders, this);
    }
}

void event_bus::add_child(event_bus* child) {
    children.push_back(child);
    child->holders.push_back(this);
    for (auto const& [type, container] : child->handlers) {
        if (container->reach != 0) {
            add_reach(type, *container, container->reach);
        }
    }
}

void event_bus::remove_child(event_bus* child) {
    // A child that is not held here is not read: it may be gone.
    auto const removed = static_cast<std::ptrdiff_t>(std::erase(children, child));
    if (removed == 0) {
        return;
    }
    std::erase(child->holders, this);
    for (auto const& [type, container] : child->handlers) {
        if (container->reach != 0) {
            add_reach(type, *container, -removed * container->reach);
        }
    }
}

void event_bus::add_reach(std::uint32_t type, event_bus_handler_container const& like, std::ptrdiff_t delta) {
    auto& container = handlers[type];
    if (container == nullptr) {
        container = like.make_empty();
    }
    container->reach += delta;
    for (event_bus* holder : holders) {
        holder->add_reach(type, like, delta);
    }
}

} // namespace tolm::utility
