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
// snapshot entry destroyed before the walk reaches it. The copy is taken
// lazily: the pass reads the pool's index in place until the pool's first
// change, and the entries it has yet to reach are copied just before it.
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
        entity_id entity;
        int slot = -1;
        while (entries.next(entity, slot)) {
            if (auto* const a = first.find_live(slot, entity)) {
                update(t, entity, a->value);
            }
        }
    }

    virtual void update(time, entity_id, A&) {}
    virtual void draw(time, entity_id, A&) {}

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
        entity_id entity;
        int slot = -1;
        while (entries.next(entity, slot)) {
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
    }

    virtual void update(time, entity_id, A&, B&) {}
    virtual void draw(time, entity_id, A&, B&) {}

protected:
    component_system& cs;

private:
    std::vector<typename component_pool<A>::entry> walk; // storage for a pass's copy
};

} // namespace tolm::utility
