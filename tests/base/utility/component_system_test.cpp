/*
 * Tests the component system and the pools beneath it: how entity ids are handed out and reused,
 * the order in which components are found and walked, and what happens on erasure and destruction.
 * System tests go through entities, aspects and the destroyed event, which is fired before the
 * components go. Pool tests drive component_pool directly, comparing it with plain standard
 * containers that receive the same changes. Two orders run through all of this: an entity's
 * components come newest first, and the pool's walk keeps entities in the order of their first
 * component.
 */
#include "base/events/destroyed.hpp"
#include "base/utility/aspect.hpp"
#include "base/utility/component_system.hpp"
#include "support/becs_builder.hpp"
#include "support/test_components.hpp"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using tolm::test::actor_component;
using tolm::test::logged_component;
using tolm::test::sound_component;
using tolm::test::thing_component;
using tolm::utility::component_pool;
using tolm::utility::component_system;
using tolm::utility::entity_id;
using tolm::utility::event_bus;

namespace {

// Also checks that each entry found names the entity asked for, so a lookup that strays into
// another entity's components fails here.
template <typename T>
std::vector<int> values_of(component_system& cs, entity_id entity) {
    std::vector<int> values;
    for (auto& entry : cs.find_component<T>(entity)) {
        EXPECT_EQ(entry.entity, entity);
        values.push_back(entry.value.value);
    }
    return values;
}

template <typename Pool>
std::vector<int> values_of_pool(Pool& pool, entity_id entity) {
    std::vector<int> values;
    for (auto& entry : pool.find(entity)) {
        values.push_back(entry.value.value);
    }
    return values;
}

// Takes the system as constant, so this also exercises iteration over live ids without write
// access.
std::vector<int> live_ids(component_system const& cs) {
    std::vector<int> ids;
    for (entity_id const id : cs) {
        ids.push_back(id);
    }
    return ids;
}

class component_system_test : public ::testing::Test {
protected:
    // Declared before the system, which keeps its address: members are destroyed in reverse order,
    // so the bus outlives the system.
    event_bus root;
    component_system cs{&root};
};

// Freed ids come back last in, first out, before new ones are made. After 0 is reused, the loop
// makes 2 to 1023 and the next id is 1024. Erasing 7 and then 1024 returns 1024 first, then 7, and
// then the fresh id 1025.
TEST_F(component_system_test, hands_out_ids_from_zero_and_reuses_the_last_erased) {
    EXPECT_EQ(cs.make_entity(), 0);
    EXPECT_EQ(cs.make_entity(), 1);
    cs.erase_entity(0);
    EXPECT_EQ(cs.make_entity(), 0);
    for (int i = 2; i < 1024; ++i) {
        cs.make_entity();
    }
    EXPECT_EQ(cs.make_entity(), 1024);
    cs.erase_entity(7);
    cs.erase_entity(1024);
    // 1025 ids from 0 to 1024, less the two erased.
    EXPECT_EQ(live_ids(cs).size(), 1023u);
    EXPECT_EQ(cs.make_entity(), 1024);
    EXPECT_EQ(cs.make_entity(), 7);
    EXPECT_EQ(cs.make_entity(), 1025);
}

TEST_F(component_system_test, walks_live_entities_in_ascending_order) {
    for (int i = 0; i < 6; ++i) {
        cs.make_entity();
    }
    cs.erase_entity(4);
    cs.erase_entity(0);
    EXPECT_EQ(live_ids(cs), (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(component_system_test, finds_an_entitys_components_newest_first) {
    auto const a = cs.make_entity();
    auto const b = cs.make_entity();
    cs.emplace_component<thing_component>(a, 1);
    cs.emplace_component<thing_component>(b, 10);
    cs.emplace_component<thing_component>(a, 2);
    // The write goes through the returned reference, so finding 33 below shows that it refers to
    // the stored component and not to a copy.
    cs.emplace_component<thing_component>(a, 3).value = 33;
    EXPECT_EQ(values_of<thing_component>(cs, a), (std::vector<int>{33, 2, 1}));
    EXPECT_EQ(values_of<thing_component>(cs, b), (std::vector<int>{10}));
    EXPECT_TRUE(cs.find_component<thing_component>(cs.make_entity()).empty());
}

// A lookup is not free of side effects: asking for a type that has no pool yet creates one, and
// the empty result comes from it.
TEST_F(component_system_test, find_component_of_an_unused_type_registers_an_empty_pool) {
    auto const e = cs.make_entity();
    EXPECT_TRUE(tolm::test::registered_pools(cs).empty());
    EXPECT_TRUE(cs.find_component<sound_component>(e).empty());
    EXPECT_EQ(tolm::test::registered_pools(cs), (std::vector<std::uint32_t>{sound_component::type_id}));
}

// Asking again must return the same pool. A replacement would lose the component already filed and
// leave the first reference dangling.
TEST_F(component_system_test, create_and_get_pool_keeps_the_registered_pool) {
    auto const e = cs.make_entity();
    auto& first = cs.create_and_get_pool<thing_component>();
    cs.emplace_component<thing_component>(e, 5);
    auto& second = cs.create_and_get_pool<thing_component>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(&first, &cs.get_pool<thing_component>());
    EXPECT_EQ(values_of<thing_component>(cs, e), (std::vector<int>{5}));
}

// Handlers look the components up from inside the event, so they would see empty lists if
// erase_entity removed anything before firing.
TEST_F(component_system_test, erasing_announces_the_entity_while_its_components_exist) {
    auto const keep = cs.make_entity();
    auto const e = cs.make_entity();
    cs.emplace_component<thing_component>(e, 1);
    cs.emplace_component<sound_component>(e, 2);
    cs.emplace_component<thing_component>(keep, 3);

    // The event goes out from the parent bus, so a sibling of the system's
    // bus sees it as well as the system's own.
    event_bus sibling(&root);
    std::vector<std::string> seen;
    cs.bus.add_handler<tolm::events::destroyed>([&](tolm::events::destroyed& event) {
        seen.push_back("own " + std::to_string(event.entity));
        EXPECT_EQ(values_of<thing_component>(cs, event.entity), (std::vector<int>{1}));
        EXPECT_EQ(values_of<sound_component>(cs, event.entity), (std::vector<int>{2}));
    });
    sibling.add_handler<tolm::events::destroyed>(
        [&](tolm::events::destroyed& event) { seen.push_back("sibling " + std::to_string(event.entity)); });
    root.add_handler<tolm::events::destroyed>(
        [&](tolm::events::destroyed& event) { seen.push_back("root " + std::to_string(event.entity)); });

    cs.erase_entity(e);
    // The entity is 1 because keep took 0. The root's handler runs first, then the child buses in
    // attachment order, and the system's bus was attached when the fixture was built, before the
    // sibling. The order of the add_handler calls above plays no part.
    EXPECT_EQ(seen, (std::vector<std::string>{"root 1", "own 1", "sibling 1"}));
    EXPECT_TRUE(cs.find_component<thing_component>(e).empty());
    EXPECT_TRUE(cs.find_component<sound_component>(e).empty());
    EXPECT_EQ(values_of<thing_component>(cs, keep), (std::vector<int>{3}));
    EXPECT_EQ(cs.get_pool<thing_component>().size(), 1u);
    EXPECT_EQ(cs.make_entity(), e);
}

TEST_F(component_system_test, erasing_an_entity_without_components_announces_it_and_frees_the_id) {
    auto const e = cs.make_entity();
    std::vector<int> seen;
    cs.bus.add_handler<tolm::events::destroyed>(
        [&](tolm::events::destroyed& event) { seen.push_back(event.entity); });
    cs.erase_entity(e);
    EXPECT_EQ(seen, (std::vector<int>{e}));
    EXPECT_TRUE(live_ids(cs).empty());
}

// Ids 0 to 3 are made and 2 is erased. The ids 2 and 4 lie within the existing page but are not
// live, which gives the free slot exception; -1 and 1024 fall outside it and give the page
// exception. The check has to precede the event, or handlers would hear of an entity that does not
// exist.
TEST_F(component_system_test, refuses_to_erase_an_id_that_is_not_live_before_announcing_it) {
    for (int i = 0; i < 4; ++i) {
        cs.make_entity();
    }
    cs.erase_entity(2);
    int announced = 0;
    cs.bus.add_handler<tolm::events::destroyed>([&](tolm::events::destroyed&) { ++announced; });

    EXPECT_THROW(cs.erase_entity(2), tolm::utility::free_slot_exception);
    EXPECT_THROW(cs.erase_entity(4), tolm::utility::free_slot_exception);
    EXPECT_THROW(cs.erase_entity(-1), tolm::utility::page_num_out_of_bounds_exception);
    EXPECT_THROW(cs.erase_entity(1024), tolm::utility::page_num_out_of_bounds_exception);
    EXPECT_EQ(announced, 0);

    // The free list took 2 once.
    EXPECT_EQ(cs.make_entity(), 2);
    // The sequence 2, 4, 5 shows that the refused calls left nothing behind: a second entry for 2,
    // or one for 4 or 1024, would come out here in place of a fresh id.
    EXPECT_EQ(cs.make_entity(), 4);
    EXPECT_EQ(cs.make_entity(), 5);
}

TEST_F(component_system_test, destruction_destroys_remaining_components_once_and_announces_nothing) {
    std::vector<std::string> log;
    int announced = 0;
    root.add_handler<tolm::events::destroyed>([&](tolm::events::destroyed&) { ++announced; });
    {
        component_system local(&root);
        auto const a = local.make_entity();
        auto const b = local.make_entity();
        local.emplace_component<logged_component>(a, log, "a1");
        local.emplace_component<logged_component>(b, log, "b1");
        local.emplace_component<logged_component>(a, log, "a2");
        local.erase_entity(b);
        EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
        // Erasing b was announced; the reset leaves the counter to show events fired by the
        // destructor alone.
        announced = 0;
    }
    // The order in which the destructor destroys the remaining components is not part of the test,
    // so the log is sorted before comparing. A component destroyed twice would still show up as a
    // repeated name.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_EQ(announced, 0);
    // The system's bus has left the root.
    root.fire_event(tolm::events::destroyed{0});
    EXPECT_EQ(announced, 1);
}

// Logs its own destruction and the components it saw alive then.
class logging_aspect : public tolm::utility::aspect {
public:
    logging_aspect(component_system& cs, std::vector<std::string>& log, std::string name)
        : cs(cs), log(log), name(std::move(name)) {}
    // The name alone, without update or draw behind it, marks destruction in the log.
    ~logging_aspect() override { log.push_back(name); }

    void update(tolm::utility::time t) override {
        log.push_back(name + " update " + std::to_string(t.get_current().milliseconds));
    }
    void draw(tolm::utility::time t) override {
        log.push_back(name + " draw " + std::to_string(t.get_current().milliseconds));
    }

    component_system& cs;
    std::vector<std::string>& log;
    std::string name;
};

// Aspects run and are destroyed in the order they were added. They hold a reference to the system
// and may use components, so the pools have to outlast them.
TEST(component_system, runs_aspects_in_order_and_destroys_them_first_to_last_before_the_pools) {
    event_bus root;
    std::vector<std::string> log;
    {
        component_system cs(&root);
        auto& first = cs.emplace_aspect<logging_aspect>(log, "first");
        EXPECT_EQ(&first.cs, &cs);
        cs.emplace_aspect<logging_aspect>(log, "second");
        cs.emplace_component<logged_component>(cs.make_entity(), log, "component");

        cs.update(tolm::utility::time(16, 0));
        cs.draw(tolm::utility::time(32, 16));
        EXPECT_EQ(log, (std::vector<std::string>{"first update 16", "second update 16", "first draw 32",
                                                 "second draw 32"}));
        // Drops the update and draw lines so that the log holds just what the destruction of the
        // system adds.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "component"}));
}

TEST(component_pool, keeps_each_entitys_entries_adjacent_and_newest_first_through_rehashing) {
    component_pool<thing_component> pool;
    std::map<int, std::vector<int>> expected; // entity -> values, newest first
    int value = 0;
    // Round-robin additions over 3000 entities, -1 among them: the index grows
    // and rehashes many times while entities gain components.
    for (int round = 0; round < 3; ++round) {
        // The stride grows by one each round: all entities from -1 up, then every second, then
        // every third. Entity 0 gets one component, 1 gets two and 5 gets three, so the lists
        // differ in length and grow at scattered times.
        for (int entity = -1; entity < 3000; entity += 1 + round) {
            pool.emplace(entity, value);
            expected[entity].insert(expected[entity].begin(), value);
            ++value;
        }
    }
    for (int entity = 0; entity < 3000; entity += 7) {
        pool.erase_entity(entity);
        expected.erase(entity);
    }
    pool.erase_entity(5000); // has none: changes nothing

    std::map<int, std::vector<int>> walked;
    // Must differ from the first entity walked, and -1 is in use here, so the start value is -2.
    int previous = -2;
    std::size_t count = 0;
    for (auto const& entry : pool) {
        if (entry.entity != previous) {
            // Each time the entity changes, the new one must not have been met before; otherwise
            // its entries are split across the walk.
            EXPECT_EQ(walked.count(entry.entity), 0u) << "entries of " << entry.entity << " are not adjacent";
            previous = entry.entity;
        }
        walked[entry.entity].push_back(entry.value.value);
        ++count;
    }
    // Both maps are sorted by entity, so this compares contents and the order within an entity,
    // not the order between entities.
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(count, pool.size());
    for (auto const& [entity, values] : expected) {
        std::vector<int> found;
        for (auto const& entry : pool.find(entity)) {
            found.push_back(entry.value.value);
        }
        EXPECT_EQ(found, values) << entity;
    }
}

// The ids sit on both sides of dense_limit, with negative ones and the largest int among them.
// Where an id is kept must not show in the order, which follows the first component alone.
TEST(component_pool, orders_ids_inside_and_outside_its_table_alike) {
    using pool_type = component_pool<thing_component>;
    int const limit = pool_type::dense_limit;
    int const max = std::numeric_limits<int>::max();
    pool_type pool;
    // Entities in the order of their first component; 5 and 0 get a second.
    std::vector<int> const order = {5, -7, limit + 3, 0, limit - 1, limit, -1, max};
    for (int entity : order) {
        pool.emplace(entity, entity);
    }
    pool.emplace(5, 50);
    auto& second_of_zero = pool.emplace(0, 100);
    // Reduces the entries to their entities; the slot in each pair is ignored, as the test makes
    // no claim about it.
    auto const entries = [&pool] {
        std::vector<std::pair<tolm::utility::entity_id, int>> found;
        pool.append_entries(found);
        std::vector<int> entities;
        for (auto const& [entity, slot] : found) {
            entities.push_back(entity);
        }
        return entities;
    };
    // The second components of 5 and 0 were added last, yet they stand beside the first ones: a
    // further component does not move its entity or open a new place.
    EXPECT_EQ(entries(), (std::vector<int>{5, 5, -7, limit + 3, 0, 0, limit - 1, limit, -1, max}));

    // Dropping one of two components leaves one entry; dropping entities
    // unlinks them wherever their ids are kept.
    EXPECT_TRUE(pool.erase(0, second_of_zero));
    pool.erase_entity(limit + 3);
    pool.erase_entity(-7);
    pool.erase_entity(max);
    EXPECT_EQ(entries(), (std::vector<int>{5, 5, 0, limit - 1, limit, -1}));
    EXPECT_EQ(pool.size(), 6u);
    pool.emplace(max, 1);
    pool.emplace(-7, 2);
    // An entity that lost all its components starts anew at the end, so max and -7 now follow in
    // the order they were filed again, not in their old places.
    EXPECT_EQ(entries(), (std::vector<int>{5, 5, 0, limit - 1, limit, -1, max, -7}));
    EXPECT_EQ(values_of_pool(pool, -7), std::vector<int>{2});
}

// A fixed random walk of emplaces and erasures over ids inside and outside
// the table, in phases heavy on filing and heavy on erasing, so that erased
// entries pile up in the middle and at the end and the index compacts many
// times. After every step the pool's walk, entries and finds match a plain
// model of first-component order, and an iterator taken before the step
// either goes on to the model's next component or, its component erased, is
// refused.
TEST(component_pool, keeps_first_component_order_through_erasures_and_compaction) {
    using pool_type = component_pool<thing_component>;
    int const limit = pool_type::dense_limit;
    // 45 ids in all, few enough that the same entity is filed and erased over and over.
    std::vector<int> ids = {-1, -9, limit, limit + 5, std::numeric_limits<int>::max()};
    for (int id = 0; id < 40; ++id) {
        ids.push_back(id);
    }
    // Entities in first-component order, each with its values newest first.
    std::vector<std::pair<int, std::vector<int>>> model;
    auto const flattened = [&model] {
        std::vector<std::pair<int, int>> all;
        for (auto const& [entity, values] : model) {
            for (int value : values) {
                all.emplace_back(entity, value);
            }
        }
        return all;
    };
    auto const modelled = [&model](int entity) {
        return std::find_if(model.begin(), model.end(), [entity](auto const& e) { return e.first == entity; });
    };

    pool_type pool;
    // The seed is fixed and the standard defines the engine's output, so a failing step number can
    // be reproduced.
    std::mt19937 choose(29);
    int value = 0;
    for (int step = 0; step < 6000; ++step) {
        std::vector<std::pair<int, int>> const before = flattened();
        // Picks the component the iterator will rest on. With an empty pool the remainder would
        // divide by zero, so 0 stands in and the iterator is left at the end.
        std::size_t const held = before.empty() ? 0 : choose() % before.size();
        auto position = pool.begin();
        std::advance(position, static_cast<std::ptrdiff_t>(held));

        int const entity = ids[choose() % ids.size()];
        // Phases last 400 steps. In even ones three steps in four file a component, in odd ones
        // one in four, so the pool swells and drains by turns.
        bool const filing = step / 400 % 2 == 0 ? choose() % 4 != 0 : choose() % 4 == 0;
        auto const found = modelled(entity);
        if (filing) {
            pool.emplace(entity, value);
            if (found == model.end()) {
                model.push_back({entity, {value}});
            } else {
                found->second.insert(found->second.begin(), value);
            }
            ++value;
        } else if (found == model.end()) {
            // The entity has no components, so both kinds of erasure must leave the pool as it is,
            // which the comparisons below confirm.
            pool.erase_entity(entity);
            EXPECT_FALSE(pool.erase(entity, thing_component{}));
        } else if (choose() % 2 == 0) {
            pool.erase_entity(entity);
            model.erase(found);
        } else {
            std::vector<int>& values = found->second;
            std::size_t const dropped = choose() % values.size();
            auto component = pool.find(entity).begin();
            std::advance(component, static_cast<std::ptrdiff_t>(dropped));
            EXPECT_EQ(component->value.value, values[dropped]);
            // Stops the test on refusal, because the model is about to drop the value and would no
            // longer match the pool.
            ASSERT_TRUE(pool.erase(entity, component->value));
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(dropped));
            // An entity without values gives up its place in the model, as it does in the pool,
            // and goes to the end when filed again.
            if (values.empty()) {
                model.erase(found);
            }
        }

        std::vector<std::pair<int, int>> const after = flattened();
        std::vector<std::pair<int, int>> walked;
        // The constant view makes the loop use the pool's const iteration, while the held iterator
        // above came from the mutable one.
        for (auto const& entry : std::as_const(pool)) {
            walked.emplace_back(entry.entity, entry.value.value);
        }
        ASSERT_EQ(walked, after) << "step " << step;
        ASSERT_EQ(pool.size(), after.size());
        std::vector<std::pair<entity_id, int>> entries;
        pool.append_entries(entries);
        ASSERT_EQ(entries.size(), after.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ASSERT_EQ(int(entries[i].first), after[i].first);
        }
        for (auto const& [id, values] : model) {
            ASSERT_EQ(values_of_pool(pool, id), values);
        }

        if (before.empty()) {
            continue;
        }
        // Values are never reused, so the pair of entity and value identifies one component before
        // and after the step.
        auto const kept = std::find(after.begin(), after.end(), before[held]);
        if (kept == after.end()) {
            // A step that erases files nothing, so the freed slot is still free when the old
            // iterator is read.
            EXPECT_THROW(*position, tolm::utility::free_slot_exception);
            continue;
        }
        // The expected successor comes from the state after the step, so it covers a neighbour
        // that was erased or newly added in between.
        ++position;
        if (kept + 1 == after.end()) {
            EXPECT_EQ(position, pool.end());
        } else {
            ASSERT_NE(position, pool.end());
            EXPECT_EQ(std::make_pair(int(position->entity), position->value.value), kept[1]);
        }
    }
    // Guards against a walk that hardly files anything. Eight filing phases and seven erasing ones
    // make about 3200 * 3/4 + 2800 * 1/4 = 3100 emplaces likely.
    EXPECT_GT(value, 2000);
}

// The bytes the heap has handed out and not taken back, by the C library's
// own count.
std::size_t heap_in_use() {
    struct mallinfo2 const info = mallinfo2();
    // Large blocks are mapped separately by the C library and are missing from uordblks, so hblkhd
    // is added to count them too.
    return info.uordblks + info.hblkhd;
}

TEST(component_pool, entities_filed_and_erased_first_in_first_out_keep_its_memory_bounded) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own count";
#endif
    // Each round files a new entity last and erases the first one, so one
    // entity is live throughout while the index's erased entries pile up
    // at its front.
    component_pool<thing_component> pool;
    pool.emplace(0, 0);
    // Measured after the first emplace, so that the pool's initial allocations are not taken for
    // growth.
    std::size_t const before = heap_in_use();
    for (int round = 1; round <= 1000000; ++round) {
        // Two ids alternate: round 1 files 1 and erases 0, round 2 files 0 and erases 1. Filing
        // comes first, so the pool is never empty and cannot start over from a clean state.
        pool.emplace(round % 2, round);
        pool.erase_entity((round - 1) % 2);
    }
    // Over a million rounds, even one byte kept per round would far exceed the 64 KiB allowed.
    EXPECT_LT(heap_in_use(), before + 64 * 1024);
    EXPECT_EQ(pool.size(), 1u);
    // The last round is even, so entity 0 is the survivor and holds that round's number.
    EXPECT_EQ(values_of_pool(pool, 0), std::vector<int>{1000000});
}

// The iterator must notice that its component is gone and throw when read, instead of yielding
// what the slot used to hold.
TEST(component_pool, refuses_a_stale_iterator) {
    component_pool<thing_component> pool;
    pool.emplace(3, 1);
    auto const position = pool.find(3).begin();
    pool.erase_entity(3);
    EXPECT_THROW(*position, tolm::utility::free_slot_exception);
    EXPECT_EQ(pool.begin(), pool.end());
}

} // namespace
