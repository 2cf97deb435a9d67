#pragma once

#include "base/utility/aspect.hpp"
#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/time.hpp"

#include <utility>
#include <vector>

namespace tolm::utility {

// An aspect whose update calls a per-entity update for every entity that has
// components of all its types, once per combination, in the order of the
// first type's entity index (each entity's components newest first).
//
// A pass walks a copy of the first type's entries taken when it starts, and
// checks every slot before it uses it, so a per-entity update may make or
// erase entities and components without invalidating the walk: components
// destroyed during the pass are skipped, and components made during it are
// not visited, unless one takes both the entity id and the slot of a
// snapshot entry destroyed before the walk reaches it.
template <typename... Components>
class inner_join_aspect;

namespace detail {

using join_entry = std::pair<entity_id, int>;

// A pool's entries (entity, slot) in index order, in a buffer reused across
// passes. A nested pass finds the buffer taken and makes its own.
template <typename Pool>
std::vector<join_entry> take_join_entries(Pool& components, std::vector<join_entry>& buffer) {
    std::vector<join_entry> entries = std::move(buffer);
    entries.clear();
    entries.reserve(components.size());
    components.append_entries(entries);
    return entries;
}

} // namespace detail

template <typename A>
class inner_join_aspect<A> : public aspect {
public:
    explicit inner_join_aspect(component_system& cs) : cs(cs) { cs.get_pool<A>(); }

    using aspect::draw;

    void update(time t) override {
        auto& first = cs.get_pool<A>();
        auto entries = detail::take_join_entries(first, walk);
        for (auto const& [entity, slot] : entries) {
            if (auto* const a = first.find_live(slot, entity)) {
                update(t, entity, a->value);
            }
        }
        walk = std::move(entries);
    }

    virtual void update(time, entity_id, A&) {}
    virtual void draw(time, entity_id, A&) {}

protected:
    component_system& cs;

private:
    std::vector<detail::join_entry> walk;
};

template <typename A, typename B>
class inner_join_aspect<A, B> : public aspect {
public:
    explicit inner_join_aspect(component_system& cs) : cs(cs) {
        cs.get_pool<A>();
        cs.get_pool<B>();
    }

    using aspect::draw;

    void update(time t) override {
        auto& first = cs.get_pool<A>();
        auto& second = cs.get_pool<B>();
        auto entries = detail::take_join_entries(first, walk);
        for (auto const& [entity, slot] : entries) {
            // The entity's B components, newest first; the next one is read
            // before each call, and both components are checked again after
            // it, since the call may erase the entity.
            for (int b_slot = second.first_slot_of(entity); b_slot != -1;) {
                int next = -1;
                auto* const a = first.find_live(slot, entity);
                auto* const b = second.find_live(b_slot, entity, next);
                if (a == nullptr || b == nullptr) {
                    break;
                }
                update(t, entity, a->value, b->value);
                b_slot = next;
            }
        }
        walk = std::move(entries);
    }

    virtual void update(time, entity_id, A&, B&) {}
    virtual void draw(time, entity_id, A&, B&) {}

protected:
    component_system& cs;

private:
    std::vector<detail::join_entry> walk;
};

} // namespace tolm::utility
