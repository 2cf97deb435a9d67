#pragma once

#include "base/utility/pool_exception.hpp"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolm::utility {

namespace detail {

// A T from the arguments: by its constructor, or by brace initialisation for
// an aggregate on compilers without parenthesised aggregate initialisation.
// The result initialises its destination in place.
template <typename T, typename... Args>
T make_value(Args&&... args) {
    if constexpr (std::is_constructible_v<T, Args...>) {
        return T(std::forward<Args>(args)...);
    } else {
        return T{std::forward<Args>(args)...};
    }
}

} // namespace detail

// Paged object pool with stable integer indices: index = page number * N +
// slot. Values never move once their page exists; freed slots are reused
// before the pool grows, the most recently freed first.
template <typename T, std::size_t N>
class pool {
    static_assert(N > 0 && std::has_single_bit(N), "the page size is a power of two");
    static_assert(N <= (std::size_t(1) << 30), "a page's indices fit in a signed 32-bit id");

    static constexpr int page_shift = std::countr_zero(N);
    static constexpr std::size_t max_pages = (std::size_t(1) << 31) / N;

public:
    class element {
    public:
        T& get_value() { return *std::launder(reinterpret_cast<T*>(storage)); }
        T const& get_value() const { return *std::launder(reinterpret_cast<T const*>(storage)); }
        int get_index() const { return tag >= 0 ? tag : -1 - tag; }
        bool is_used() const { return tag >= 0; }

    private:
        friend class pool;

        void set_used(int index) { tag = index; }
        void set_free(int index) { tag = -1 - index; }

        // Raw storage: a value lives here only while the slot is used; a
        // free slot keeps the index of the next free one there instead (-1
        // for none).
        union {
            alignas(T) std::byte storage[sizeof(T)];
            int next_free;
        };
        int tag; // the slot's index while it is used, -1 - index while it is free
    };

    template <bool is_const>
    class basic_iterator {
        using pool_type = std::conditional_t<is_const, pool const, pool>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = element;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<is_const, element const*, element*>;
        using reference = std::conditional_t<is_const, element const&, element&>;

        basic_iterator() = default;
        basic_iterator(pool_type* owner, int index) : owner(owner), index(index) {}

        // A non-const iterator converts to a const one.
        template <bool other_const>
        requires(is_const && !other_const) basic_iterator(basic_iterator<other_const> const& other)
            : owner(other.owner), index(other.index) {}

        reference operator*() const { return owner->get_pool_object(index); }
        pointer operator->() const { return &**this; }

        basic_iterator& operator++() {
            *this = owner->next_used(index + 1);
            return *this;
        }

        basic_iterator operator++(int) {
            basic_iterator previous = *this;
            ++*this;
            return previous;
        }

        bool operator==(basic_iterator const& other) const {
            return owner == other.owner && index == other.index;
        }

    private:
        template <bool>
        friend class basic_iterator;

        pool_type* owner = nullptr;
        int index = 0;
    };

    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    // A new pool has one page of N free slots.
    pool() { add_page(); }

    pool(pool const&) = delete;
    pool& operator=(pool const&) = delete;

    // Pages go first to last, each destroying the values of its used slots.
    ~pool() {
        for (page& p : pages) {
            p.release();
        }
    }

    // Takes a free slot (adding a page when none is left) and constructs the
    // value in it. A constructor that throws leaves the slot free.
    template <typename... Args>
    element& emplace(Args&&... args) {
        if (free_head == -1) {
            add_page();
        }
        int const index = free_head;
        element& slot = slot_at(index);
        free_head = slot.next_free;
        try {
            ::new (static_cast<void*>(slot.storage)) T(detail::make_value<T>(std::forward<Args>(args)...));
        } catch (...) {
            slot.next_free = free_head;
            free_head = index;
            throw;
        }
        slot.set_used(index);
        return slot;
    }

    // Appends a page whose slots, lowest first, become the free list. Only
    // called when the free list is empty.
    void add_page() {
        if (pages.size() >= max_pages) {
            throw pool_full_exception();
        }
        int const first = static_cast<int>(pages.size() * N);
        pages.emplace_back();
        element* const elements = pages.back().elements.get();
        for (std::size_t s = N; s-- > 0;) {
            int const index = first + static_cast<int>(s);
            elements[s].set_free(index);
            elements[s].next_free = s + 1 < N ? index + 1 : -1;
        }
        free_head = first;
    }

    // Destroys the value at the index and makes its slot the next one handed
    // out. An index that holds no value is refused, so the free list never
    // takes a slot twice.
    void erase(int index) {
        element& slot = get_pool_object(index);
        slot.set_free(index);
        std::destroy_at(&slot.get_value());
        slot.next_free = free_head;
        free_head = index;
    }

    // Destroys every value and puts every slot of every page back on the free
    // list in ascending index order, as in a new pool of as many pages.
    void reset() {
        for (page& p : pages) {
            p.destroy_values();
        }
        int next = -1;
        for (std::size_t p = pages.size(); p-- > 0;) {
            element* const elements = pages[p].elements.get();
            for (std::size_t s = N; s-- > 0;) {
                elements[s].next_free = next;
                next = elements[s].get_index();
            }
        }
        free_head = next;
    }

    // The used slot at the index. An index outside the pages is refused with
    // page_num_out_of_bounds_exception, a slot that holds no value with
    // free_slot_exception.
    element& get_pool_object(int index) {
        element* const slot = find_slot(index);
        if (!slot->is_used()) {
            throw free_slot_exception();
        }
        return *slot;
    }

    element const& get_pool_object(int index) const {
        return const_cast<pool&>(*this).get_pool_object(index);
    }

    // The slot at an index that its owner knows to be used, unchecked (but
    // for an assertion).
    element& get_used_pool_object(int index) {
        assert(in_pages(index) && slot_at(index).is_used());
        return slot_at(index);
    }

    // The used slot at the index, or null for an index outside the pages or a
    // free slot.
    element* try_get_pool_object(int index) {
        if (!in_pages(index)) {
            return nullptr;
        }
        element& slot = slot_at(index);
        return slot.is_used() ? &slot : nullptr;
    }

    element const* try_get_pool_object(int index) const {
        return const_cast<pool&>(*this).try_get_pool_object(index);
    }

    // The used slots in ascending index order.
    iterator begin() { return next_used(0); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return next_used(0); }
    const_iterator end() const { return const_iterator(); }

private:
    class page {
    public:
        // Raw memory: no value is constructed with the page.
        page() : elements(std::make_unique_for_overwrite<element[]>(N)) {}
        page(page&&) noexcept = default;
        // Assigning over a page would drop its values without destroying them.
        page& operator=(page&&) = delete;
        ~page() { release(); }

        void destroy_values() {
            for (std::size_t s = 0; s < N; ++s) {
                if (elements[s].is_used()) {
                    elements[s].set_free(elements[s].get_index());
                    std::destroy_at(&elements[s].get_value());
                }
            }
        }

        void release() {
            if (elements != nullptr) {
                destroy_values();
                elements.reset();
            }
        }

        std::unique_ptr<element[]> elements;
    };

    // The page number keeps the index's sign, so every negative index and
    // every index past the last page falls outside.
    bool in_pages(int index) const {
        int const page_number = index >> page_shift;
        return static_cast<unsigned>(page_number) < pages.size();
    }

    element& slot_at(int index) {
        return pages[static_cast<std::size_t>(index >> page_shift)].elements[index & int(N - 1)];
    }

    element* find_slot(int index) {
        if (!in_pages(index)) {
            throw page_num_out_of_bounds_exception();
        }
        return &slot_at(index);
    }

    // The first used slot at or after the index, or the end.
    iterator next_used(int index) {
        std::size_t const count = pages.size() * N;
        for (std::size_t i = static_cast<std::size_t>(index); i < count; ++i) {
            if (slot_at(static_cast<int>(i)).is_used()) {
                return iterator(this, static_cast<int>(i));
            }
        }
        return iterator();
    }

    const_iterator next_used(int index) const { return const_cast<pool&>(*this).next_used(index); }

    std::vector<page> pages;
    int free_head = -1; // index of the next slot handed out, -1 for none
};

} // namespace tolm::utility
