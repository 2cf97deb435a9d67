#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tolm::utility {

// A node of the tree of publish-and-subscribe channels. An event fired on a bus
// is dispatched from its parent (or from itself when it is a root); a dispatch
// runs the bus's own handlers of the event's type and then every bus below it,
// depth first. Handlers live as long as the bus that holds them.
//
// Each bus counts, per type, the handlers on it and below it (once per path,
// as a bus may be held more than once), so a dispatch leaves out at once every
// bus below which nobody handles the event.
//
// Event types declare `static constexpr std::uint32_t type_id`; a constant
// event type shares the id of the type itself.
class event_bus {
public:
    class event_bus_handler_container {
    public:
        virtual ~event_bus_handler_container() = default;
        // An empty list of the same type, for a bus above that has none yet.
        virtual std::unique_ptr<event_bus_handler_container> make_empty() const = 0;

        // Handlers of the type on this bus and on every bus below it.
        std::ptrdiff_t reach = 0;
    };

    template <typename T>
    class event_bus_handler_container_impl : public event_bus_handler_container {
    public:
        std::unique_ptr<event_bus_handler_container> make_empty() const override {
            return std::make_unique<event_bus_handler_container_impl>();
        }

        // A deque never moves its elements when it grows, so a handler that
        // registers handlers while it runs stays in place.
        std::deque<std::function<void(T&)>> handlers;
    };

    event_bus() = default;
    explicit event_bus(event_bus* parent);
    ~event_bus();

    event_bus(event_bus const&) = delete;
    event_bus& operator=(event_bus const&) = delete;

    // A child may be held by more than one bus and more than once by one; a
    // bus leaves every bus that holds it when it is destroyed.
    void add_child(event_bus* child);
    void remove_child(event_bus* child);

    // Appends a handler of T on this bus; the first dispatch of T that begins
    // after this call is the first to call it.
    template <typename T>
    void add_handler(std::function<void(T&)> handler) {
        auto& container = get_handlers<std::remove_const_t<T>>();
        container.handlers.emplace_back(std::move(handler));
        add_reach(T::type_id, container, 1);
    }

    // Dispatches the event from the parent, or from this bus when it has none.
    template <typename T>
    void fire_event(T&& event) {
        (parent != nullptr ? *parent : *this).dispatch_event(event);
    }

    // Runs this bus's handlers of T, then dispatches on each child in order.
    // Handlers take a modifiable event, so a constant event reaches them as a
    // copy rather than through a cast-away const.
    template <typename T>
    void dispatch_event(T& event) {
        if constexpr (std::is_const_v<T>) {
            std::remove_const_t<T> copy(event);
            dispatch(copy);
        } else {
            dispatch(event);
        }
    }

private:
    template <typename T>
    event_bus_handler_container_impl<T>& get_handlers() {
        static_assert(std::is_same_v<std::remove_cv_t<decltype(T::type_id)>, std::uint32_t>,
                      "an event type declares a 32-bit unsigned type_id");
        // The lists are never removed, so the one found last stays valid.
        if (last_container != nullptr && last_type == T::type_id) [[likely]] {
            return static_cast<event_bus_handler_container_impl<T>&>(*last_container);
        }
        auto& container = handlers[T::type_id];
        if (container == nullptr) {
            container = std::make_unique<event_bus_handler_container_impl<T>>();
        }
        last_type = T::type_id;
        last_container = container.get();
        return static_cast<event_bus_handler_container_impl<T>&>(*container);
    }

    // Adds delta to the reach of the type on this bus and every bus above it.
    void add_reach(std::uint32_t type, event_bus_handler_container const& like, std::ptrdiff_t delta);

    // The reach is read as the walk comes to this bus, so a handler added
    // here by an earlier bus of the same dispatch is called. The check stays
    // apart from the walk, so a caller can inline it.
    template <typename T>
    void dispatch(T& event) {
        auto& container = get_handlers<T>();
        if (container.reach != 0) {
            walk(container.handlers, event);
        }
    }

    template <typename T>
    void walk(std::deque<std::function<void(T&)>>& list, T& event) {
        // The list object is owned through a pointer, so it stays put while
        // handlers add lists of other types to the map.
        for (std::size_t i = 0, count = list.size(); i < count; ++i) {
            list[i](event);
        }

        // The children do not change during a dispatch, so a nested dispatch
        // on this bus rewrites the snapshot with the same buses and the walk
        // around it goes on unchanged. A snapshot that holds the children
        // already is left as it is.
        if (!std::ranges::equal(child_snapshot, children)) {
            child_snapshot.assign(children.begin(), children.end());
        }
        for (std::size_t i = 0; i < child_snapshot.size(); ++i) {
            child_snapshot[i]->dispatch(event);
        }
    }

    event_bus* parent = nullptr;
    std::unordered_map<std::uint32_t, std::unique_ptr<event_bus_handler_container>> handlers;
    std::uint32_t last_type = 0;
    event_bus_handler_container* last_container = nullptr;
    std::vector<event_bus*> children;
    std::vector<event_bus*> child_snapshot;
    // The buses whose children hold this one, once per occurrence.
    std::vector<event_bus*> holders;
};

} // namespace tolm::utility
