#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "support/becs_builder.hpp"
#include "support/test_components.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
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

// A join whose per-entity update calls a hook; its per-entity draw records
// that it ran.
template <typename... Components>
class hook_aspect : public inner_join_aspect<Components...> {
public:
    using hook = std::function<void(step_time, entity_id, Components&...)>;

    hook_aspect(component_system& cs, hook on_update)
        : inner_join_aspect<Components...>(cs), on_update(on_update) {}

    using inner_join_aspect<Components...>::update;
    using inner_join_aspect<Components...>::draw;

    void update(step_time const& t, entity_id entity, Components&... components) override {
        on_update(t, entity, components...);
    }

    void draw(step_time const&, entity_id, Components&...) override { ++per_entity_draws; }

    hook on_update;
    int per_entity_draws = 0;
};

using thing_aspect = hook_aspect<thing_component>;
using actor_thing_aspect = hook_aspect<actor_component, thing_component>;

class aspect_test : public ::testing::Test {
protected:
    entity_id make(std::vector<int> const& actors, std::vector<int> const& things) {
        entity_id const e = cs.make_entity();
        for (int value : actors) {
            cs.emplace_component<actor_component>(e, value);
        }
        for (int value : things) {
            cs.emplace_component<thing_component>(e, value);
        }
        return e;
    }

    event_bus root;
    component_system cs{&root};
    step_time const step{step_time(48, 32)};
};

TEST_F(aspect_test, construction_registers_empty_pools_for_the_joined_types) {
    cs.emplace_aspect<actor_thing_aspect>([](step_time, entity_id, actor_component&, thing_component&) {});
    EXPECT_EQ(tolm::test::registered_pools(cs),
              (std::vector<std::uint32_t>{thing_component::type_id, actor_component::type_id}));
}

TEST_F(aspect_test, a_join_over_an_empty_pool_makes_no_call) {
    int calls = 0;
    cs.emplace_aspect<thing_aspect>([&](step_time, entity_id, thing_component&) { ++calls; });
    make({1}, {}); // an actor only
    cs.update(step);
    EXPECT_EQ(calls, 0);
}

TEST_F(aspect_test, a_two_type_join_calls_once_per_pair_newest_first_and_skips_incomplete_entities) {
    std::vector<std::string> calls;
    cs.emplace_aspect<actor_thing_aspect>([&](step_time t, entity_id e, actor_component& a,
                                              thing_component& b) {
        EXPECT_EQ(t.get_current().milliseconds, 48u);
        EXPECT_EQ(t.get_elapsed_seconds(), 0.016);
        calls.push_back(std::to_string(e) + ":" + std::to_string(a.value) + "/" + std::to_string(b.value));
    });
    auto const plain = make({1}, {2});
    auto const two_actors = make({10, 11}, {12});
    auto const pairs = make({20, 21}, {22, 23});
    make({}, {30}); // a thing without an actor
    make({40}, {}); // an actor without a thing
    cs.update(step);

    std::map<int, std::vector<std::string>> by_entity;
    for (auto const& call : calls) {
        by_entity[std::stoi(call)].push_back(call);
    }
    EXPECT_EQ(calls.size(), 7u);
    EXPECT_EQ(by_entity[plain], (std::vector<std::string>{"0:1/2"}));
    EXPECT_EQ(by_entity[two_actors], (std::vector<std::string>{"1:11/12", "1:10/12"}));
    EXPECT_EQ(by_entity[pairs], (std::vector<std::string>{"2:21/23", "2:21/22", "2:20/23", "2:20/22"}));
    // An entity's calls are adjacent.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        if (std::stoi(calls[i]) != std::stoi(calls[i + 1])) {
            for (std::size_t j = i + 1; j < calls.size(); ++j) {
                EXPECT_NE(std::stoi(calls[i]), std::stoi(calls[j]));
            }
        }
    }
}

TEST_F(aspect_test, aspects_update_in_the_order_they_were_added_and_draw_reaches_no_entity) {
    std::vector<std::string> calls;
    make({1}, {2});
    auto& second_added = cs.emplace_aspect<thing_aspect>(
        [&](step_time, entity_id, thing_component&) { calls.push_back("thing"); });
    auto& first_added = cs.emplace_aspect<actor_thing_aspect>(
        [&](step_time, entity_id, actor_component&, thing_component&) { calls.push_back("actor+thing"); });
    cs.update(step);
    cs.update(step);
    EXPECT_EQ(calls, (std::vector<std::string>{"thing", "actor+thing", "thing", "actor+thing"}));

    calls.clear();
    cs.draw(step);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(second_added.per_entity_draws, 0);
    EXPECT_EQ(first_added.per_entity_draws, 0);
}

TEST_F(aspect_test, a_handler_may_erase_its_own_entity) {
    std::vector<int> visited;
    for (int i = 0; i < 40; ++i) {
        make({i}, {i});
    }
    cs.emplace_aspect<thing_aspect>([&](step_time, entity_id e, thing_component&) {
        visited.push_back(e);
        if (e % 3 == 0) {
            cs.erase_entity(e);
        }
    });
    cs.emplace_aspect<actor_thing_aspect>([&](step_time, entity_id e, actor_component&, thing_component&) {
        visited.push_back(1000 + e);
        if (e % 3 == 1) {
            cs.erase_entity(e);
        }
    });
    cs.update(step);

    std::multiset<int> expected;
    for (int e = 0; e < 40; ++e) {
        expected.insert(e);
        if (e % 3 != 0) {
            expected.insert(1000 + e);
        }
    }
    EXPECT_EQ(std::multiset<int>(visited.begin(), visited.end()), expected);
    EXPECT_EQ(cs.get_pool<thing_component>().size(), 13u); // 2, 5, ..., 38
}

// Every call of the pass adds entities and components, enough to rehash the
// indices many times, and erases its own entity now and then (its id is then
// the next one made). The pass visits each entity present at its start once
// per pair, and nothing made during it.
TEST_F(aspect_test, a_handler_may_create_entities_and_components_while_the_pass_runs) {
    std::set<int> original;
    for (int i = 0; i < 300; ++i) {
        original.insert(make({i}, {i}));
    }
    std::map<int, int> calls;
    int created = 0;
    cs.emplace_aspect<actor_thing_aspect>(
        [&](step_time, entity_id e, actor_component& a, thing_component& b) {
            ++calls[e];
            EXPECT_EQ(a.value, b.value);
            if (e % 5 == 0) {
                cs.erase_entity(e);
            }
            for (int k = 0; k < 30; ++k) {
                entity_id const fresh = cs.make_entity();
                cs.emplace_component<thing_component>(fresh, -1);
                cs.emplace_component<actor_component>(fresh, -1);
                cs.emplace_component<sound_component>(fresh, -1);
                ++created;
            }
            // A newer actor on the entity itself, and on one the pass has yet
            // to reach: neither is visited in this pass.
            if (e % 5 != 0) {
                cs.emplace_component<actor_component>(e, -2);
            }
            if (e + 1 < 300 && (e + 1) % 5 != 0) {
                cs.emplace_component<actor_component>(e + 1, -2);
            }
        });
    cs.update(step);

    EXPECT_EQ(created, 300 * 30);
    std::map<int, int> expected;
    for (int e : original) {
        expected[e] = 1;
    }
    EXPECT_EQ(calls, expected);
}

TEST_F(aspect_test, a_one_type_handler_may_create_entities_and_components_while_the_pass_runs) {
    std::set<int> original;
    for (int i = 0; i < 300; ++i) {
        original.insert(make({}, {i}));
    }
    std::multiset<int> visited;
    cs.emplace_aspect<thing_aspect>([&](step_time, entity_id e, thing_component& c) {
        visited.insert(e);
        EXPECT_EQ(c.value, e);
        for (int k = 0; k < 30; ++k) {
            cs.emplace_component<thing_component>(cs.make_entity(), -1);
        }
        cs.emplace_component<thing_component>(e, -2);
        if (e % 4 == 0) {
            cs.erase_entity(e);
        }
    });
    cs.update(step);
    EXPECT_EQ(visited, std::multiset<int>(original.begin(), original.end()));
    EXPECT_EQ(cs.get_pool<thing_component>().size(), 300u * 30 + 300 / 4 * 3 * 2);
}

TEST_F(aspect_test, components_erased_before_the_pass_reaches_them_are_skipped) {
    for (int i = 0; i < 50; ++i) {
        make({i}, {i});
    }
    std::set<int> erased;
    std::vector<int> visited;
    cs.emplace_aspect<actor_thing_aspect>([&](step_time, entity_id e, actor_component&, thing_component&) {
        visited.push_back(e);
        // Erase some entity not visited yet.
        for (int other = 0; other < 50; ++other) {
            if (other != e && !erased.count(other) &&
                std::find(visited.begin(), visited.end(), other) == visited.end()) {
                cs.erase_entity(other);
                erased.insert(other);
                break;
            }
        }
    });
    cs.update(step);
    EXPECT_EQ(visited.size() + erased.size(), 50u);
    for (int e : visited) {
        EXPECT_EQ(erased.count(e), 0u) << e;
    }
}

// Every call of these passes makes random changes: it erases entities and
// single components ahead of the walk and behind it, makes entities (which
// take freed ids and slots again) and files components on new and old ones,
// enough for the first type's index to compact many times. The walk is
// checked against the entries as they were when each pass started (each
// component as its entity and address): every call is the next of them
// still live, and each one passed over had no live component at its address
// under its entity when the walk reached it.
TEST_F(aspect_test, a_pass_walks_its_start_entries_through_erasures_and_compaction) {
    using start_entry = std::pair<int, thing_component const*>;
    auto const is_live = [this](start_entry const& entry) {
        for (auto const& found : cs.find_component<thing_component>(entry.first)) {
            if (&found.value == entry.second) {
                return true;
            }
        }
        return false;
    };
    std::mt19937 choose(7);
    std::vector<int> alive;
    auto const make_random = [&] {
        entity_id const e = cs.make_entity();
        for (unsigned k = 0, count = 1 + choose() % 3; k < count; ++k) {
            cs.emplace_component<thing_component>(e, int(e));
        }
        alive.push_back(e);
    };
    auto const pick = [&]() -> std::size_t { return choose() % alive.size(); };

    std::vector<start_entry> start;
    std::size_t reached = 0;
    int calls = 0;
    cs.emplace_aspect<thing_aspect>([&](step_time, entity_id e, thing_component& c) {
        ++calls;
        while (reached < start.size() && start[reached] != start_entry{e, &c}) {
            EXPECT_FALSE(is_live(start[reached])) << "passed over live " << start[reached].first;
            ++reached;
        }
        ASSERT_LT(reached, start.size()) << "visited " << e << ", made during the pass";
        ++reached;
        for (int change = 0; change < 3 && !alive.empty(); ++change) {
            std::size_t const at = pick();
            int const target = alive[at];
            switch (choose() % 8) {
            case 0:
            case 1:
            case 2:
                cs.erase_entity(target);
                alive[at] = alive.back();
                alive.pop_back();
                break;
            case 3:
            case 4: {
                std::vector<thing_component const*> held;
                for (auto const& found : cs.find_component<thing_component>(target)) {
                    held.push_back(&found.value);
                }
                if (!held.empty()) {
                    EXPECT_TRUE(cs.erase_component(target, *held[choose() % held.size()]));
                }
                break;
            }
            case 5:
            case 6:
                make_random();
                break;
            default:
                cs.emplace_component<thing_component>(target, -target);
            }
        }
    });

    for (int pass = 0; pass < 6; ++pass) {
        while (alive.size() < 300) {
            make_random();
        }
        start.clear();
        for (auto const& entry : cs.get_pool<thing_component>()) {
            start.emplace_back(entry.entity, &entry.value);
        }
        reached = 0;
        cs.update(step);
        for (; reached < start.size(); ++reached) {
            EXPECT_FALSE(is_live(start[reached])) << "passed over live " << start[reached].first;
        }
    }
    EXPECT_GT(calls, 6 * 100);
}

TEST_F(aspect_test, a_nested_pass_of_the_same_aspect_runs_on_its_own_walk) {
    for (int i = 0; i < 4; ++i) {
        make({}, {i});
    }
    int calls = 0;
    bool nested = false;
    thing_aspect* self = nullptr;
    self = &cs.emplace_aspect<thing_aspect>([&](step_time t, entity_id, thing_component&) {
        ++calls;
        if (!nested) {
            nested = true;
            self->update(t);
        }
    });
    cs.update(step);
    EXPECT_EQ(calls, 8);
}

// A nested pass that changes the pool leaves both walks on their start
// entries: each skips the entity erased before it got there and neither
// visits the one made.
TEST_F(aspect_test, a_nested_pass_that_changes_the_pool_leaves_both_walks_on_their_start_entries) {
    for (int i = 0; i < 4; ++i) {
        make({}, {i});
    }
    std::vector<std::string> log;
    bool nested = false;
    bool nested_once = false;
    bool changed = false;
    thing_aspect* self = nullptr;
    self = &cs.emplace_aspect<thing_aspect>([&](step_time t, entity_id e, thing_component&) {
        log.push_back((nested ? "inner " : "outer ") + std::to_string(e));
        if (!nested && !nested_once) {
            nested = nested_once = true;
            self->update(t);
            nested = false;
        } else if (nested && !changed) {
            changed = true;
            make({}, {9});
            cs.erase_entity(2);
        }
    });
    cs.update(step);
    EXPECT_EQ(log, (std::vector<std::string>{"outer 0", "inner 0", "inner 1", "inner 3", "outer 1", "outer 3"}));
}

// The first change of a pass may come at any call: while the walk visits an
// entity's newest first-type component or an older one, and between its
// second-type components. Each case changes the pools once, at call k, and
// the rest of the pass must be the start's calls less the erased entity's
// (first-type components made during the pass are not visited).
TEST_F(aspect_test, a_pass_first_changed_at_any_call_goes_on_over_its_start) {
    enum class change { erase_current, erase_other, file_more };
    using call = std::tuple<int, int, int>; // entity, actor value, thing value
    auto const populate = [](component_system& system) {
        std::vector<std::pair<std::vector<int>, std::vector<int>>> const made{
            {{1, 2}, {10, 11}}, {{3}, {12}}, {{4, 5}, {13}}, {{6}, {14, 15}}, {{7}, {16}}};
        for (auto const& [actors, things] : made) {
            entity_id const e = system.make_entity();
            for (int value : actors) {
                system.emplace_component<actor_component>(e, value);
            }
            for (int value : things) {
                system.emplace_component<thing_component>(e, value);
            }
        }
    };
    auto const run = [&](int k, change kind, int& erased) {
        event_bus bus;
        component_system system(&bus);
        populate(system);
        std::vector<call> calls;
        system.emplace_aspect<actor_thing_aspect>([&](step_time, entity_id e, actor_component& a, thing_component& t) {
            calls.emplace_back(e, a.value, t.value);
            if (int(calls.size()) - 1 != k) {
                return;
            }
            switch (kind) {
            case change::erase_current:
                erased = e;
                system.erase_entity(e);
                break;
            case change::erase_other:
                erased = (e + 2) % 5;
                system.erase_entity(erased);
                break;
            case change::file_more:
                system.emplace_component<actor_component>(e, 100);
                system.emplace_component<actor_component>((e + 1) % 5, 200);
                break;
            }
        });
        system.update(step);
        return calls;
    };
    int none = -1;
    std::vector<call> const whole = run(-1, change::file_more, none);
    ASSERT_EQ(whole.size(), 10u);
    for (int k = 0; k < int(whole.size()); ++k) {
        for (change const kind : {change::erase_current, change::erase_other, change::file_more}) {
            int erased = -1;
            std::vector<call> expected(whole.begin(), whole.begin() + k + 1);
            std::vector<call> const calls = run(k, kind, erased);
            for (auto c = whole.begin() + k + 1; c != whole.end(); ++c) {
                if (std::get<0>(*c) != erased) {
                    expected.push_back(*c);
                }
            }
            EXPECT_EQ(calls, expected) << "change " << int(kind) << " at call " << k;
        }
    }
}

// A handler that throws ends the pass; the pool holds on to nothing of it,
// so later changes and passes go on as usual.
TEST_F(aspect_test, a_pass_ended_by_a_throwing_handler_leaves_the_pool_as_usual) {
    for (int i = 0; i < 3; ++i) {
        make({}, {i});
    }
    bool throwing = true;
    std::vector<int> visited;
    cs.emplace_aspect<thing_aspect>([&](step_time, entity_id e, thing_component&) {
        if (throwing) {
            throw std::runtime_error("handler");
        }
        visited.push_back(e);
    });
    EXPECT_THROW(cs.update(step), std::runtime_error);
    throwing = false;
    make({}, {3});
    cs.erase_entity(1);
    cs.update(step);
    EXPECT_EQ(visited, (std::vector<int>{0, 2, 3}));
}

} // namespace
