#pragma once

#include "base/utility/entity_id.hpp"
#include "base/utility/pool.hpp"
#include "base/utility/range.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::utility {

template <typename...>
class inner_join_aspect;

// The components of one type, stored in a paged pool, with an index from
// entity to that entity's components. The index is dense: a table by id for
// the small ids that a component system hands out, and a map for any other
// id (negative ones, or ids from dense_limit on), so that the lookups of
// live entities never hash.
//
// The index holds, per entity, a chain of its components threaded through the
// pool slots, newest first, and links the entities into a list in the order
// they got their first component of this type. Index order is therefore that
// entity order, each entity's components adjacent and newest first; the order
// is built here, not left to the table or the map. Iterators hold keys and
// slot indices rather than positions in either, so adding components (and
// the growth that comes with it) never invalidates them.
template <typename T, std::size_t N = 128>
class component_pool {
public:
    // One stored component and the entity that owns it.
    class component_container {
    public:
        template <typename... Args>
        explicit component_container(entity_id entity, Args&&... args)
            : entity(entity), value(detail::make_value<T>(std::forward<Args>(args)...)) {}

        entity_id entity;
        T value;
    };

private:
    struct node {
        template <typename... Args>
        explicit node(entity_id entity, Args&&... args) : container(entity, std::forward<Args>(args)...) {}

        component_container container;
        int older = -1; // next older component of the same entity
    };

    // Any id, -1 included, may own components, so the entity list marks its
    // ends with flags rather than with a reserved id. An entry whose newest
    // slot is -1 is an unused row of the table. Several tells whether the
    // chain holds more than its newest component, so that a walk of entries
    // reads no component of an entity that has one.
    struct entity_entry {
        int newest = -1;
        entity_id previous;
        entity_id next;
        bool has_previous = false;
        bool has_next = false;
        bool several = false;
    };

public:
    template <bool is_const>
    class basic_iterator {
        using pool_type = std::conditional_t<is_const, component_pool const, component_pool>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = component_container;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<is_const, component_container const*, component_container*>;
        using reference = std::conditional_t<is_const, component_container const&, component_container&>;

        basic_iterator() = default;

        template <bool other_const>
        requires(is_const && !other_const) basic_iterator(basic_iterator<other_const> const& other)
            : owner(other.owner), slot(other.slot), whole(other.whole) {}

        // The entry's entity and component. A stale iterator, whose component
        // has been destroyed, is refused with free_slot_exception.
        reference operator*() const { return owner->nodes.get_pool_object(slot).get_value().container; }
        pointer operator->() const { return &**this; }

        basic_iterator& operator++() {
            node const& current = owner->nodes.get_pool_object(slot).get_value();
            slot = current.older;
            if (slot == -1 && whole) {
                entity_entry const* const entry = owner->entry_of(current.container.entity);
                slot = entry != nullptr && entry->has_next ? owner->first_slot_of(entry->next) : -1;
            }
            return *this;
        }

        basic_iterator operator++(int) {
            basic_iterator previous = *this;
            ++*this;
            return previous;
        }

        bool operator==(basic_iterator const& other) const { return slot == other.slot; }

    private:
        friend class component_pool;
        template <bool>
        friend class basic_iterator;

        basic_iterator(pool_type* owner, int slot, bool whole) : owner(owner), slot(slot), whole(whole) {}

        pool_type* owner = nullptr;
        int slot = -1;
        bool whole = false; // walks on past the entity's last component
    };

    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    // Ids from 0 up to this one are indexed by the table, which grows with
    // the highest such id that has had components.
    static constexpr int dense_limit = 1 << 20;

    component_pool() = default;
    component_pool(component_pool const&) = delete;
    component_pool& operator=(component_pool const&) = delete;

    // Files a new component under the entity, before its older ones.
    template <typename... Args>
    T& emplace(entity_id entity, Args&&... args) {
        auto& element = nodes.emplace(entity, std::forward<Args>(args)...);
        int const slot = element.get_index();
        try {
            if (entity_entry* const found = entry_of(entity)) {
                element.get_value().older = found->newest;
                found->newest = slot;
                found->several = true;
            } else {
                bool const was_empty = entity_count == 0;
                add_entry(entity, entity_entry{slot, last, -1, !was_empty, false});
                if (was_empty) {
                    first = entity;
                } else {
                    entity_entry& tail = *entry_of(last);
                    tail.next = entity;
                    tail.has_next = true;
                }
                last = entity;
            }
        } catch (...) {
            nodes.erase(slot);
            throw;
        }
        ++count;
        return element.get_value().container.value;
    }

    // Destroys the entity's components of this type, newest first.
    void erase_entity(entity_id entity) {
        entity_entry* const found = entry_of(entity);
        if (found == nullptr) {
            return;
        }
        entity_entry const entry = *found;
        remove_entry(entity);
        if (entry.has_previous) {
            entity_entry& before = *entry_of(entry.previous);
            before.next = entry.next;
            before.has_next = entry.has_next;
        } else {
            first = entry.next;
        }
        if (entry.has_next) {
            entity_entry& after = *entry_of(entry.next);
            after.previous = entry.previous;
            after.has_previous = entry.has_previous;
        } else {
            last = entry.previous;
        }
        for (int slot = entry.newest; slot != -1;) {
            int const older = nodes.get_pool_object(slot).get_value().older;
            nodes.erase(slot);
            --count;
            slot = older;
        }
    }

    // Destroys one component of the entity, the one the reference names; its
    // other components stay, in their order. False, changing nothing, when
    // the entity holds no such component. A join under way skips the
    // destroyed component, since it checks every slot before it uses it.
    bool erase(entity_id entity, T const& component) {
        entity_entry* const found = entry_of(entity);
        if (found == nullptr) {
            return false;
        }
        int newer = -1;
        for (int slot = found->newest; slot != -1;) {
            node& current = nodes.get_pool_object(slot).get_value();
            if (&current.container.value != &component) {
                newer = slot;
                slot = current.older;
                continue;
            }
            if (newer == -1 && current.older == -1) {
                erase_entity(entity);
                return true;
            }
            if (newer == -1) {
                found->newest = current.older;
            } else {
                nodes.get_pool_object(newer).get_value().older = current.older;
            }
            nodes.erase(slot);
            --count;
            found->several = older_than(found->newest) != -1;
            return true;
        }
        return false;
    }

    // The entity's components, newest first; empty when it has none.
    range<iterator> find(entity_id entity) { return {iterator(this, first_slot_of(entity), false), end()}; }

    range<const_iterator> find(entity_id entity) const {
        return {const_iterator(this, first_slot_of(entity), false), end()};
    }

    // Every component with its entity, in index order.
    iterator begin() { return iterator(this, entity_count == 0 ? -1 : first_slot_of(first), true); }
    iterator end() { return iterator(this, -1, true); }
    const_iterator begin() const {
        return const_iterator(this, entity_count == 0 ? -1 : first_slot_of(first), true);
    }
    const_iterator end() const { return const_iterator(this, -1, true); }

    // Appends every entry, as (entity, slot), in index order.
    template <typename Entries>
    void append_entries(Entries& entries) const {
        if (entity_count == 0) {
            return;
        }
        for (entity_id entity = first;;) {
            entity_entry const& entry = *entry_of(entity);
            if (!entry.several) {
                entries.emplace_back(entity, entry.newest);
            } else {
                for (int slot = entry.newest; slot != -1; slot = older_than(slot)) {
                    entries.emplace_back(entity, slot);
                }
            }
            if (!entry.has_next) {
                return;
            }
            entity = entry.next;
        }
    }

    // The number of stored components.
    std::size_t size() const { return count; }

private:
    template <typename...>
    friend class inner_join_aspect;

    int first_slot_of(entity_id entity) const {
        entity_entry const* const found = entry_of(entity);
        return found != nullptr ? found->newest : -1;
    }

    static bool is_dense(entity_id entity) { return entity >= 0 && entity < dense_limit; }

    // The entity's entry, or null when it has no components here.
    entity_entry* entry_of(entity_id entity) {
        if (is_dense(entity)) [[likely]] {
            auto const at = static_cast<std::size_t>(static_cast<int>(entity));
            return at < dense.size() && dense[at].newest != -1 ? &dense[at] : nullptr;
        }
        auto const found = sparse.find(entity);
        return found != sparse.end() ? &found->second : nullptr;
    }

    entity_entry const* entry_of(entity_id entity) const { return const_cast<component_pool&>(*this).entry_of(entity); }

    // Files the entry of an entity that has none. The table grows by at
    // least half, so that filing ids in ascending order stays linear.
    void add_entry(entity_id entity, entity_entry const& entry) {
        if (is_dense(entity)) {
            auto const at = static_cast<std::size_t>(static_cast<int>(entity));
            if (at >= dense.size()) {
                std::size_t const grown = std::max({at + 1, dense.size() + dense.size() / 2, std::size_t(64)});
                dense.resize(std::min(grown, static_cast<std::size_t>(dense_limit)));
            }
            dense[at] = entry;
        } else {
            sparse.emplace(entity, entry);
        }
        ++entity_count;
    }

    void remove_entry(entity_id entity) {
        if (is_dense(entity)) {
            dense[static_cast<std::size_t>(static_cast<int>(entity))].newest = -1;
        } else {
            sparse.erase(entity);
        }
        --entity_count;
    }

    // The component in the slot when it is live and the entity's, else null.
    component_container* find_live(int slot, entity_id entity) {
        node* const found = find_live_node(slot, entity);
        return found != nullptr ? &found->container : nullptr;
    }

    // The same with the next older slot of the entity's chain (-1 for none).
    component_container* find_live(int slot, entity_id entity, int& older) {
        node* const found = find_live_node(slot, entity);
        if (found == nullptr) {
            return nullptr;
        }
        older = found->older;
        return &found->container;
    }

    node* find_live_node(int slot, entity_id entity) {
        auto* const element = nodes.try_get_pool_object(slot);
        if (element == nullptr || element->get_value().container.entity != entity) {
            return nullptr;
        }
        return &element->get_value();
    }

    // The next older component of the entity in the slot's chain, or -1.
    int older_than(int slot) const { return nodes.get_pool_object(slot).get_value().older; }

    pool<node, N> nodes;
    std::vector<entity_entry> dense;                     // by id, below dense_limit
    std::unordered_map<entity_id, entity_entry> sparse; // every other id
    std::size_t entity_count = 0;                        // entities with components here
    entity_id first; // valid while the index is not empty
    entity_id last;
    std::size_t count = 0;
};

} // namespace tolm::utility
