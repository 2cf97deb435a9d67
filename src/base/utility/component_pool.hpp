#pragma once

#include "base/utility/entity_id.hpp"
#include "base/utility/pool.hpp"
#include "base/utility/range.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::utility {

template <typename...>
class inner_join_aspect;

// The components of one type, stored in a paged pool, with an index from
// entity to that entity's components.
//
// The index keeps one entry per entity in a vector, in the order the
// entities got their first component of this type: the slot of the entity's
// newest component (whose node names the entity), or -1 for an erased entry.
// Each entry heads a chain of the entity's components threaded through the
// pool slots, newest first, so index order is that entity order, each
// entity's components adjacent and newest first. An entity that loses its
// last component leaves its entry erased in place; erased entries are passed
// over at the front and dropped from the end at once, and dropped from
// everywhere, keeping the order of the rest, once they are twice as many as
// the live ones among them or before the vector grows.
// A walk of the index therefore reads entries one after another, and erasing
// an entity touches no other entity's entry.
//
// An entity finds its entry's position through a table by id for the small
// ids that a component system hands out, and through a map for any other id
// (negative ones, or ids from dense_limit on), so that the lookups of live
// entities never hash. Iterators hold keys and slot indices rather than
// positions, so adding and erasing components (and the growth and
// compaction that come with it) never invalidates them.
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
                int const at = owner->position_of(current.container.entity);
                slot = at != -1 ? owner->first_slot_from(static_cast<std::size_t>(at) + 1) : -1;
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

    // An entry of the index: an entity and the slot of one of its components.
    using entry = std::pair<entity_id, int>;

    // Ids from 0 up to this one are indexed by the table, which grows with
    // the highest such id that has had components.
    static constexpr int dense_limit = 1 << 20;

    component_pool() = default;
    component_pool(component_pool const&) = delete;
    component_pool& operator=(component_pool const&) = delete;

    // Files a new component under the entity, before its older ones.
    template <typename... Args>
    T& emplace(entity_id entity, Args&&... args) {
        copy_for_walks();
        auto& element = nodes.emplace(entity, std::forward<Args>(args)...);
        int const slot = element.get_index();
        try {
            if (int const at = position_of(entity); at != -1) {
                element.get_value().older = order[static_cast<std::size_t>(at)];
                set_newest(entity, at, slot);
            } else {
                add_entry(entity, slot);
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
        int const at = position_of(entity);
        if (at == -1) {
            return;
        }
        copy_for_walks();
        int const newest = order[static_cast<std::size_t>(at)];
        remove_entry(entity, at);
        for (int slot = newest; slot != -1;) {
            int const older = get_node(slot).older;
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
        int const at = position_of(entity);
        if (at == -1) {
            return false;
        }
        int newer = -1;
        for (int slot = order[static_cast<std::size_t>(at)]; slot != -1;) {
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
            copy_for_walks();
            // Unlinked before the component's destructor runs, which may file
            // components here and move the entries.
            if (newer == -1) {
                set_newest(entity, at, current.older);
            } else {
                nodes.get_pool_object(newer).get_value().older = current.older;
            }
            nodes.erase(slot);
            --count;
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
    iterator begin() { return iterator(this, first_slot_from(0), true); }
    iterator end() { return iterator(this, -1, true); }
    const_iterator begin() const { return const_iterator(this, first_slot_from(0), true); }
    const_iterator end() const { return const_iterator(this, -1, true); }

    // Appends every entry, as (entity, slot), in index order.
    template <typename Entries>
    void append_entries(Entries& entries) const {
        append_entries_from(0, entries);
    }

    // The number of stored components.
    std::size_t size() const { return count; }

private:
    template <typename...>
    friend class inner_join_aspect;

    // Appends the entries of the index from the position on.
    template <typename Entries>
    void append_entries_from(std::size_t position, Entries& entries) const {
        for (position = std::max(position, front); position < order.size(); ++position) {
            if (int const newest = order[position]; newest != -1) {
                entity_id const entity = get_node(newest).container.entity;
                for (int slot = newest; slot != -1; slot = older_than(slot)) {
                    entries.emplace_back(entity, slot);
                }
            }
        }
    }

    // A walk of the entries as they were when it began, for a join. While
    // the pool is unchanged the walk reads the index in place; before the
    // pool's first change it copies the entries it has yet to reach, and
    // goes on over the copy. It is registered with the pool while it lives,
    // so nested passes each have their own.
    class entry_walk {
    public:
        // The buffer lends its storage for the copy and gets it back.
        entry_walk(component_pool& owner, std::vector<entry>& buffer)
            : owner(owner), buffer(buffer), rest(std::move(buffer)), first(owner.order.data() + owner.front),
              ahead(first), end(owner.order.data() + owner.order.size()) {
            assert(ahead == end || end[-1] != -1);
            owner.walks.push_back(this);
        }

        entry_walk(entry_walk const&) = delete;
        entry_walk& operator=(entry_walk const&) = delete;

        ~entry_walk() {
            owner.walks.erase(std::find(owner.walks.begin(), owner.walks.end(), this));
            buffer = std::move(rest);
        }

        // Visits each entry's component that is still live, with its entity,
        // in the walk's order. An entry read in place is live, since the pool
        // has not changed (nor has its index moved); one read from the copy
        // is checked. In place, the cursor is kept here; before each visit
        // it publishes the entry past the visited one and, for an older
        // component, its slot, which is all the copy that a visit may cause
        // needs.
        template <typename Visit>
        void for_each(Visit&& visit) {
            int const* at = ahead;
            int chain = -1;
            for (;;) {
                entity_id current;
                node* visited = nullptr;
                if (!copied) [[likely]] {
                    if (chain == -1) {
                        // The last entry is live, so the skip stops before the end.
                        if (at == end) {
                            return;
                        }
                        while (*at == -1) {
                            ++at;
                        }
                        visited = &owner.get_node(*at);
                        ahead = ++at;
                        deep = -1;
                    } else {
                        visited = &owner.get_node(chain);
                        deep = chain;
                    }
                    current = visited->container.entity;
                    chain = visited->older;
                } else {
                    do {
                        if (taken == rest.size()) {
                            return;
                        }
                        std::tie(entity, slot) = rest[taken++];
                        visited = owner.find_live_node(slot, entity);
                    } while (visited == nullptr);
                    current = entity;
                }
                visit(current, visited->container.value);
            }
        }

        // Whether the component visited last is still live: always while the
        // walk reads in place.
        bool is_live() const { return !copied || owner.find_live_node(slot, entity) != nullptr; }

    private:
        friend class component_pool;

        // Copies the rest of the walk: the older slots of the entity being
        // visited, then every later entry. The component being visited is
        // the newest of the entry before ahead, or the one in deep.
        void copy_rest() {
            rest.clear();
            rest.reserve(owner.size());
            if (ahead != first) {
                slot = deep != -1 ? deep : ahead[-1];
                entity = owner.get_node(slot).container.entity;
                for (int chain = owner.older_than(slot); chain != -1; chain = owner.older_than(chain)) {
                    rest.emplace_back(entity, chain);
                }
            }
            owner.append_entries_from(static_cast<std::size_t>(ahead - owner.order.data()), rest);
            taken = 0;
            copied = true;
        }

        component_pool& owner;
        std::vector<entry>& buffer;
        std::vector<entry> rest; // the copy, once made
        std::size_t taken = 0;   // entries of the copy walked
        // In place: the first entry, the next one to visit and the end of
        // the index, and the slot visited when it is not its entry's newest.
        int const* first;
        int const* ahead;
        int const* end;
        int deep = -1;
        int slot = -1; // from the copy on: the slot and entity visited last
        entity_id entity;
        bool copied = false;
    };

    // Gives every walk in place its copy, before the pool changes.
    void copy_for_walks() {
        if (walks.empty()) [[likely]] {
            return;
        }
        for (entry_walk* const walk : walks) {
            if (!walk->copied) {
                walk->copy_rest();
            }
        }
    }

    // The table never reaches dense_limit, so an id inside it is dense.
    int first_slot_of(entity_id entity) const {
        auto const id = static_cast<std::uint32_t>(static_cast<int>(entity));
        if (id < dense_newest.size()) [[likely]] {
            return dense_newest[id];
        }
        if (is_dense(entity)) {
            return -1;
        }
        auto const found = sparse.find(entity);
        return found != sparse.end() ? order[static_cast<std::size_t>(found->second)] : -1;
    }

    // The newest slot of the first live entry at or after the position, or -1.
    int first_slot_from(std::size_t position) const {
        for (position = std::max(position, front); position < order.size(); ++position) {
            if (order[position] != -1) {
                return order[position];
            }
        }
        return -1;
    }

    static bool is_dense(entity_id entity) { return entity >= 0 && entity < dense_limit; }

    // The position of the entity's entry, or -1 when it has no components here.
    int position_of(entity_id entity) const {
        if (is_dense(entity)) [[likely]] {
            auto const id = static_cast<std::size_t>(static_cast<int>(entity));
            return id < dense_positions.size() ? dense_positions[id] : -1;
        }
        auto const found = sparse.find(entity);
        return found != sparse.end() ? found->second : -1;
    }

    // Points the entity's entry at the position to a new newest slot.
    void set_newest(entity_id entity, int at, int slot) {
        order[static_cast<std::size_t>(at)] = slot;
        if (is_dense(entity)) {
            dense_newest[static_cast<std::size_t>(static_cast<int>(entity))] = slot;
        }
    }

    // Files the entry of an entity that has none, last. The table grows by at
    // least half, so that filing ids in ascending order stays linear.
    void add_entry(entity_id entity, int slot) {
        if (front > 0 && order.size() == order.capacity()) {
            compact();
        }
        int const at = static_cast<int>(order.size());
        order.push_back(slot);
        try {
            if (is_dense(entity)) {
                auto const id = static_cast<std::size_t>(static_cast<int>(entity));
                if (std::size_t const size = dense_positions.size(); id >= size) {
                    std::size_t const grown = std::min(std::max({id + 1, size + size / 2, std::size_t(64)}),
                                                       std::size_t(dense_limit));
                    // Both columns are reserved first, so that they grow together.
                    dense_positions.reserve(grown);
                    dense_newest.reserve(grown);
                    dense_positions.resize(grown, -1);
                    dense_newest.resize(grown, -1);
                }
                dense_positions[id] = at;
                dense_newest[id] = slot;
            } else {
                sparse.emplace(entity, at);
            }
        } catch (...) {
            order.pop_back();
            throw;
        }
        ++entity_count;
    }

    // Erases the entity's entry at the position. Erased entries at either
    // end of the live ones go at once: those at the front are passed over,
    // and dropped when the vector would otherwise grow. The erased entries
    // among the live ones are compacted away once they are twice as many,
    // so that part stays within three times the live entries, and erasing
    // entities in index order moves none.
    void remove_entry(entity_id entity, int at) {
        if (is_dense(entity)) {
            auto const id = static_cast<std::size_t>(static_cast<int>(entity));
            dense_positions[id] = -1;
            dense_newest[id] = -1;
        } else {
            sparse.erase(entity);
        }
        // The first and last entries are live, so only the erased one's end
        // moves.
        auto const position = static_cast<std::size_t>(at);
        order[position] = -1;
        --entity_count;
        if (position == front) {
            do {
                ++front;
            } while (front < order.size() && order[front] == -1);
        } else if (position + 1 == order.size()) {
            do {
                order.pop_back();
            } while (order.back() == -1);
        }
        if (front == order.size()) {
            order.clear();
            front = 0;
        } else if (order.size() - front > 3 * entity_count) {
            compact();
        }
    }

    // Drops the erased entries, keeping the order of the live ones.
    void compact() {
        std::size_t kept = 0;
        for (std::size_t at = front; at < order.size(); ++at) {
            if (order[at] == -1) {
                continue;
            }
            if (kept != at) {
                order[kept] = order[at];
                set_position(get_node(order[kept]).container.entity, static_cast<int>(kept));
            }
            ++kept;
        }
        order.resize(kept);
        front = 0;
    }

    // Points a filed entity at a new position of its entry.
    void set_position(entity_id entity, int at) {
        if (is_dense(entity)) {
            dense_positions[static_cast<std::size_t>(static_cast<int>(entity))] = at;
        } else {
            sparse.find(entity)->second = at;
        }
    }

    // The node in a slot that the index names, unchecked.
    node& get_node(int slot) { return nodes.get_used_pool_object(slot).get_value(); }
    node const& get_node(int slot) const { return const_cast<component_pool&>(*this).get_node(slot); }

    // The node in the slot when it is live and the entity's, else null.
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
    std::vector<int> order;                    // in index order, erased ones among them
    std::vector<int> dense_positions;          // entry positions by id below dense_limit, -1 for none
    std::vector<int> dense_newest;             // their newest slots, apart so that a join reads only them
    std::unordered_map<entity_id, int> sparse; // entry positions of every other id
    std::size_t front = 0;                     // entries before it are all erased
    std::size_t entity_count = 0;              // entities with components here
    std::size_t count = 0;
    std::vector<entry_walk*> walks; // joins under way
};

} // namespace tolm::utility
