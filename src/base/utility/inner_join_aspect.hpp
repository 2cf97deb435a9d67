#pragma once

#include "base/utility/aspect.hpp"
#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/time.hpp"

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
// snapshot entry destroyed before the walk reaches it. The copy is taken
// lazily: the pass reads the pool's index in place until the pool's first
// change, and the entries it has yet to reach are copied just before it.
// What is read in place, and a slot read from an index just before its
// call, needs no check, since nothing can have changed it.
template <typename... Components>
class inner_join_aspect;

template <typename A>
class inner_join_aspect<A> : public aspect {
public:
    explicit inner_join_aspect(component_system& cs) : cs(cs) { cs.get_pool<A>(); }

    using aspect::draw;

    void update(time t) override {
        auto& first = cs.get_pool<A>();
        typename component_pool<A>::entry_walk entries(first, walk);
        entries.for_each([&](entity_id entity, A& a) { update(t, entity, a); });
    }

    virtual void update(time const&, entity_id, A&) {}
    virtual void draw(time const&, entity_id, A&) {}

protected:
    component_system& cs;

private:
    std::vector<typename component_pool<A>::entry> walk; // storage for a pass's copy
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
        typename component_pool<A>::entry_walk entries(first, walk);
        entries.for_each([&](entity_id entity, A& a) {
            // The entity's B components, newest first. The first is read
            // from the index just before its call; each later one is read
            // before the previous call and checked after it, with the A
            // component, since the call may erase the entity.
            int const newest = second.first_slot_of(entity);
            if (newest == -1) {
                return;
            }
            for (auto* b = &second.get_node(newest);;) {
                int const older = b->older;
                update(t, entity, a, b->container.value);
                if (older == -1 || !entries.is_live()) {
                    return;
                }
                b = second.find_live_node(older, entity);
                if (b == nullptr) {
                    return;
                }
            }
        });
    }

    virtual void update(time const&, entity_id, A&, B&) {}
    virtual void draw(time const&, entity_id, A&, B&) {}

protected:
    component_system& cs;

private:
    std::vector<typename component_pool<A>::entry> walk; // storage for a pass's copy
};

} // namespace tolm::utility
