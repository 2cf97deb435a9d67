/*
 * Checks what remains, and in which order, when single components are erased from an entity, both
 * at rest and while a join or an event handler is running. The helpers read components through
 * find_component: one copies the values out, the other returns a reference into the pool, which is
 * what erase_component is then given. Each test creates the event bus before the component system
 * that points to it, so the system is destroyed first. The two aspects forward their visits to a
 * callback, which lets a test erase in the middle of an update.
 */
#include "base/events/destroyed.hpp"
#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "support/test_components.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using tolm::test::actor_component;
using tolm::test::sound_component;
using tolm::test::thing_component;
using tolm::utility::component_system;
using tolm::utility::entity_id;
using tolm::utility::event_bus;
using tolm::utility::inner_join_aspect;
using step_time = tolm::utility::time;

namespace {

// Keeps the order in which find_component yields the entries, newest first, so comparing the
// result checks order as well as content.
template <typename T>
std::vector<int> values_of(component_system& cs, entity_id entity) {
    std::vector<int> values;
    for (auto& entry : cs.find_component<T>(entity)) {
        values.push_back(entry.value.value);
    }
    return values;
}

// The component of the entity whose value is the given one.
template <typename T>
T& component_of(component_system& cs, entity_id entity, int value) {
    for (auto& entry : cs.find_component<T>(entity)) {
        if (entry.value.value == value) {
            return entry.value;
        }
    }
    // A missing value ends the test with an exception, since there is no component to return a
    // reference to.
    throw std::out_of_range("no such component");
}

// Adding 1, 2, 3 gives the walk 3, 2, 1, so the rows erase its head, its middle and its tail in
// turn.
TEST(component_erase, removes_one_component_and_keeps_the_others_in_order) {
    struct row {
        int erased;
        std::vector<int> left;
    };
    for (row const& r : {row{3, {2, 1}}, row{2, {3, 1}}, row{1, {3, 2}}}) {
        event_bus root;
        component_system cs(&root);
        entity_id const other = cs.make_entity();
        entity_id const e = cs.make_entity();
        cs.emplace_component<thing_component>(other, 9);
        for (int v : {1, 2, 3}) {
            cs.emplace_component<thing_component>(e, v);
        }
        EXPECT_TRUE(cs.erase_component(e, component_of<thing_component>(cs, e, r.erased)));
        EXPECT_EQ(values_of<thing_component>(cs, e), r.left) << "erasing " << r.erased;
        EXPECT_EQ(values_of<thing_component>(cs, other), (std::vector<int>{9}));
        // Two components of e and the one of the other entity remain.
        EXPECT_EQ(cs.get_pool<thing_component>().size(), 3u);
        // A new component takes the freed slot and goes in front.
        cs.emplace_component<thing_component>(e, 4);
        EXPECT_EQ(values_of<thing_component>(cs, e).front(), 4);
    }
}

TEST(component_erase, the_last_component_leaves_the_entity_without_the_type) {
    event_bus root;
    component_system cs(&root);
    entity_id const a = cs.make_entity();
    entity_id const b = cs.make_entity();
    cs.emplace_component<thing_component>(a, 1);
    cs.emplace_component<thing_component>(b, 2);
    cs.emplace_component<sound_component>(a, 3);

    // A component of another entity, or of another type's pool, is refused.
    EXPECT_FALSE(cs.erase_component(a, component_of<thing_component>(cs, b, 2)));
    EXPECT_TRUE(cs.erase_component(a, component_of<thing_component>(cs, a, 1)));
    // By now the entity holds no thing component, so the call must return false even for a value
    // equal to the one just erased.
    EXPECT_FALSE(cs.erase_component(a, thing_component{1}));
    EXPECT_TRUE(cs.find_component<thing_component>(a).empty());
    EXPECT_EQ(values_of<sound_component>(cs, a), (std::vector<int>{3}));

    std::vector<int> walked;
    for (auto& entry : cs.get_pool<thing_component>()) {
        walked.push_back(entry.entity);
    }
    EXPECT_EQ(walked, (std::vector<int>{b}));
    // The entity lives on and is erased as usual.
    cs.erase_entity(a);
    // An erased id is handed out again first, so getting a back shows that erase_entity released
    // it although its thing components were already gone.
    EXPECT_EQ(cs.make_entity(), a);
}

// Calls the function for every thing component it visits.
class visiting_aspect : public inner_join_aspect<thing_component> {
public:
    // emplace_aspect supplies the component system as the first argument; callers pass just the
    // callback.
    visiting_aspect(component_system& cs, std::function<void(entity_id, thing_component&)> visit)
        : inner_join_aspect(cs), visit(std::move(visit)) {}

    void update(step_time const&, entity_id entity, thing_component& thing) override { visit(entity, thing); }

private:
    std::function<void(entity_id, thing_component&)> visit;
};

// Entities hold 0, 1, 2, 3. The visit to 0 erases 2, still ahead, and then 0 itself, so the walk
// must step off an erased component, visit 1, pass over 2 and end with 3.
TEST(component_erase, a_join_skips_a_component_erased_before_it_is_reached) {
    event_bus root;
    component_system cs(&root);
    std::vector<entity_id> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(cs.make_entity());
        cs.emplace_component<thing_component>(ids.back(), i);
    }
    std::vector<int> visited;
    cs.emplace_aspect<visiting_aspect>([&](entity_id entity, thing_component& thing) {
        visited.push_back(thing.value);
        if (entity == ids[0]) {
            // Ahead of the walk, and the visited one itself.
            cs.erase_component(ids[2], component_of<thing_component>(cs, ids[2], 2));
            // The value was recorded at the top of the callback, because the reference must not be
            // read once its component is erased.
            cs.erase_component(entity, thing);
        }
    });
    cs.update(step_time());
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 3}));
    visited.clear();
    cs.update(step_time());
    EXPECT_EQ(visited, (std::vector<int>{1, 3}));
}

// Calls the function for every (actor, thing) pair it visits.
class pair_aspect : public inner_join_aspect<actor_component, thing_component> {
public:
    pair_aspect(component_system& cs, std::function<void(entity_id, thing_component&)> visit)
        : inner_join_aspect(cs), visit(std::move(visit)) {}

    void update(step_time const&, entity_id entity, actor_component&, thing_component& thing) override {
        visit(entity, thing);
    }

private:
    std::function<void(entity_id, thing_component&)> visit;
};

// Things are joined newest first, so the pair with 2 comes before the pair with 1. The first visit
// erases 1, and the join must not form a second pair from it.
TEST(component_erase, a_two_type_join_stops_at_an_erased_second_component) {
    event_bus root;
    component_system cs(&root);
    entity_id const e = cs.make_entity();
    cs.emplace_component<actor_component>(e, 0);
    cs.emplace_component<thing_component>(e, 1);
    cs.emplace_component<thing_component>(e, 2);
    std::vector<int> visited;
    cs.emplace_aspect<pair_aspect>([&](entity_id entity, thing_component& thing) {
        visited.push_back(thing.value);
        // A second visit would make component_of throw, as the value 1 is gone by then.
        cs.erase_component(entity, component_of<thing_component>(cs, entity, 1));
    });
    cs.update(step_time());
    EXPECT_EQ(visited, (std::vector<int>{2}));
    EXPECT_EQ(values_of<thing_component>(cs, e), (std::vector<int>{2}));
}

// The event arrives while the entity still has its components. After the handler has removed the
// sound component 2, erase_entity has to cope with the shortened list and remove just what is
// left, sound 1 and thing 3.
TEST(component_erase, a_destroyed_handler_may_erase_a_component_of_the_dying_entity) {
    event_bus root;
    component_system cs(&root);
    entity_id const e = cs.make_entity();
    cs.emplace_component<sound_component>(e, 1);
    cs.emplace_component<sound_component>(e, 2);
    cs.emplace_component<thing_component>(e, 3);
    cs.bus.add_handler<tolm::events::destroyed>([&](tolm::events::destroyed& event) {
        EXPECT_TRUE(cs.erase_component(event.entity, component_of<sound_component>(cs, event.entity, 2)));
        EXPECT_EQ(values_of<sound_component>(cs, event.entity), (std::vector<int>{1}));
    });
    cs.erase_entity(e);
    EXPECT_EQ(cs.get_pool<sound_component>().size(), 0u);
    EXPECT_EQ(cs.get_pool<thing_component>().size(), 0u);
}

} // namespace
