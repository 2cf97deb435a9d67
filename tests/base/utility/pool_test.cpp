/*
 * Checks a paged pool that builds values in place and names them by a stable integer index.
 * Emplacing takes a free slot or adds a page, erasing puts the slot at the head of the free list,
 * and iteration skips the free slots. The tests fix the order in which indices come back, the
 * refusal of bad indices, and the destruction of values on erase, on reset and at the end of the
 * pool.
 */
#include "base/utility/pool.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

using tolm::utility::pool;

namespace {

// Records its destruction, so a test sees which values a pool destroyed.
struct tracked {
    tracked(std::vector<int>& destroyed, int tag) : destroyed(destroyed), tag(tag) {}
    // A copy would record a second destruction under the same tag and spoil the counts. Deleting
    // it also means the pool has to build the value in its slot.
    tracked(tracked const&) = delete;
    ~tracked() { destroyed.push_back(tag); }

    // A reference, so the vector must outlive the pool; the tests declare it first for that
    // reason.
    std::vector<int>& destroyed;
    int tag;
};

// Emplaces count ints, each its own index, and returns the indices.
template <std::size_t N>
std::vector<int> fill(pool<int, N>& p, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        auto& e = p.emplace(0);
        e.get_value() = e.get_index();
        ids.push_back(e.get_index());
    }
    return ids;
}

// Returns the indices in the order of iteration. It expects each value to equal its index, which
// holds for pools filled by fill.
template <std::size_t N>
std::vector<int> walk(pool<int, N> const& p) {
    std::vector<int> ids;
    for (auto const& e : p) {
        EXPECT_TRUE(e.is_used());
        EXPECT_EQ(e.get_value(), e.get_index());
        ids.push_back(e.get_index());
    }
    return ids;
}

TEST(pool, hands_out_lowest_slots_first_and_adds_a_page_when_full) {
    pool<int, 8> p;
    EXPECT_EQ(fill(p, 8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Eight slots fill the first page, so index 8 is the first slot of the second.
    EXPECT_EQ(p.emplace(0).get_index(), 8);
    EXPECT_EQ(p.emplace(0).get_index(), 9);
}

TEST(pool, reuses_the_most_recently_freed_index_first) {
    struct case_t {
        std::vector<int> freed;
        std::vector<int> next;
    };
    // Freed slots come back last in, first out: freeing 3 and then 7 gives 7, 3. After those comes
    // 10, the first slot that the ten values never used.
    for (auto const& c :
         {case_t{{5}, {5, 10, 11}}, case_t{{3, 7}, {7, 3, 10}}, case_t{{9, 0, 4}, {4, 0, 9, 10}}}) {
        pool<int, 8> p;
        fill(p, 10);
        for (int id : c.freed) {
            p.erase(id);
        }
        for (int id : c.next) {
            EXPECT_EQ(p.emplace(0).get_index(), id);
        }
    }
}

TEST(pool, walks_exactly_the_used_slots_in_ascending_order) {
    pool<int, 8> p;
    EXPECT_TRUE(walk(p).empty());
    fill(p, 8);
    EXPECT_EQ(walk(p), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    p.erase(0);
    EXPECT_EQ(walk(p), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(p.emplace(0).get_index(), 0);
    p.get_pool_object(0).get_value() = 0;

    fill(p, 9); // 8 to 16: a third page
    // The gaps lie at the end of the first page, at the start of the second and at the only value
    // of the third, so the walk has to cross a page border and finish on a page with nothing in
    // use.
    p.erase(7);
    p.erase(8);
    p.erase(16);
    EXPECT_EQ(walk(p), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(pool, refuses_indices_outside_the_pages) {
    pool<int, 8> p;
    fill(p, 9); // two pages
    // Two pages hold indices 0 to 15. The small negatives matter because -1 / 8 is 0 in C++, so a
    // page number found by division alone would look valid.
    for (int index : {-1, -8, -9, INT_MIN, 16, 17, INT_MAX}) {
        EXPECT_THROW(p.get_pool_object(index), tolm::utility::page_num_out_of_bounds_exception) << index;
        EXPECT_THROW(p.erase(index), tolm::utility::page_num_out_of_bounds_exception) << index;
        EXPECT_EQ(p.try_get_pool_object(index), nullptr) << index;
    }
    // Refusals are of the system's family.
    EXPECT_THROW(p.get_pool_object(-1), tolm::exception);
}

TEST(pool, refuses_free_slots_and_keeps_its_free_list_intact) {
    pool<int, 8> p;
    fill(p, 3);
    p.erase(1);
    // Index 1 was used and freed, 3 and 7 were never used; all three lie inside the page, so the
    // refusal rests on the state of the slot.
    for (int index : {1, 3, 7}) {
        EXPECT_THROW(p.get_pool_object(index), tolm::utility::free_slot_exception) << index;
        EXPECT_THROW(p.erase(index), tolm::utility::free_slot_exception) << index;
        EXPECT_EQ(p.try_get_pool_object(index), nullptr) << index;
    }
    EXPECT_EQ(&p.get_pool_object(2), p.try_get_pool_object(2));

    // A second erase of 1 was refused, so 1 is handed out once and the
    // never-used slots follow in order.
    std::vector<int> next;
    for (int i = 0; i < 7; ++i) {
        next.push_back(p.emplace(0).get_index());
    }
    EXPECT_EQ(next, (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
}

TEST(pool, destroys_each_used_value_exactly_once) {
    std::vector<int> destroyed;
    {
        pool<tracked, 4> p;
        for (int i = 0; i < 10; ++i) {
            p.emplace(destroyed, i);
        }
        p.erase(2);
        p.erase(9);
        EXPECT_EQ(destroyed, (std::vector<int>{2, 9}));
        // Drops the two erased tags, so what follows is the work of the pool's destructor alone.
        destroyed.clear();
    }
    // Pages go first to last, each in slot order.
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
}

TEST(pool, never_moves_a_value_while_it_lives) {
    pool<int, 4> p;
    int* const first = &p.emplace(0).get_value();
    // Adds indices 1 to 4, and 4 is the first slot of the second page.
    fill(p, 4);
    int* const fifth = &p.get_pool_object(4).get_value();
    // Some 250 more pages are added. Storage that moved on growth would change the two addresses
    // kept above.
    fill(p, 1000);
    EXPECT_EQ(first, &p.get_pool_object(0).get_value());
    EXPECT_EQ(fifth, &p.get_pool_object(4).get_value());
}

TEST(pool, leaves_the_slot_free_when_a_constructor_throws) {
    struct fragile {
        explicit fragile(bool fail) {
            if (fail) {
                throw std::runtime_error("construction failed");
            }
        }
    };
    pool<fragile, 8> p;
    p.emplace(false);
    // The throw happens while slot 1 is being filled. The next two emplaces must give 1 and 2, so
    // the slot is neither lost nor listed twice.
    EXPECT_THROW(p.emplace(true), std::runtime_error);
    EXPECT_EQ(p.try_get_pool_object(1), nullptr);
    EXPECT_EQ(p.emplace(false).get_index(), 1);
    EXPECT_EQ(p.emplace(false).get_index(), 2);
}

TEST(pool, reset_destroys_every_value_and_hands_out_indices_from_zero) {
    std::vector<int> destroyed;
    pool<tracked, 4> p;
    for (int i = 0; i < 9; ++i) {
        p.emplace(destroyed, i);
    }
    p.erase(6);
    p.erase(1);
    destroyed.clear();
    // The free list would have given 1 and then 6; after the reset indices count from 0 again.
    // Thirteen values also go past the three pages used before, since index 12 opens a fourth.
    p.reset();
    EXPECT_EQ(destroyed, (std::vector<int>{0, 2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(p.begin(), p.end());
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(p.emplace(destroyed, 100 + i).get_index(), i);
    }
}

} // namespace
