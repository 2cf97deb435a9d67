// The component system at level scale: 100,000 entities with a thing-like
// and an actor-like component each, one inner-join pass over them, and
// erasing them. Each phase reports its time per entity ("per_entity").
//
// The anchor: the same data in a plain sparse-set layout (per type, a table
// from id to a position in packed arrays of entities and components, erased
// by moving the last entry into the hole), the same three phases over it.
// The *_vs_sparse_set runs time the two in turn and report the ratio of
// their median times ("over_sparse_set").
#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"

#include "alternate.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using tolm::utility::component_system;
using tolm::utility::entity_id;

constexpr int entity_count = 100000;

struct position {
    static constexpr std::uint32_t type_id = 0x4916cda7;
    explicit position(float x) : x(x), y(0), z(0) {}
    float x, y, z;
};

struct velocity {
    static constexpr std::uint32_t type_id = 0x80f1359d;
    explicit velocity(float dx) : dx(dx) {}
    float dx;
};

class move_aspect : public tolm::utility::inner_join_aspect<velocity, position> {
public:
    using inner_join_aspect::inner_join_aspect;
    using inner_join_aspect::update;

    // Handles one entity that has both components. The using declaration above keeps the base's
    // other update overloads visible, which this override would otherwise hide.
    void update(tolm::utility::time const& t, entity_id, velocity& v, position& p) override {
        p.x += v.dx * static_cast<float>(t.get_elapsed_seconds());
    }
};

void populate(component_system& cs) {
    for (int i = 0; i < entity_count; ++i) {
        entity_id const e = cs.make_entity();
        cs.emplace_component<position>(e, float(i));
        cs.emplace_component<velocity>(e, 1.0f);
    }
}

// The invariant rate multiplies by the iterations and divides by the time, and the inversion turns
// that into seconds per entity: 10 ms per iteration over 100,000 entities reads as 100 ns.
void set_per_entity(benchmark::State& state) {
    state.counters["per_entity"] = benchmark::Counter(
        double(entity_count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void create(benchmark::State& state) {
    tolm::utility::event_bus root;
    for (auto _ : state) {
        state.PauseTiming();
        auto cs = std::make_unique<component_system>(&root);
        state.ResumeTiming();
        populate(*cs);
        state.PauseTiming();
        // Destroyed while the clock is stopped; left to the end of the scope, the teardown would
        // be timed as part of creation.
        cs.reset();
        state.ResumeTiming();
    }
    set_per_entity(state);
}

void join_pass(benchmark::State& state) {
    tolm::utility::event_bus root;
    component_system cs(&root);
    cs.emplace_aspect<move_aspect>();
    populate(cs);
    tolm::utility::time const step(16, 0);
    for (auto _ : state) {
        cs.update(step);
    }
    benchmark::DoNotOptimize(cs.find_component<position>(0).begin()->value.x);
    set_per_entity(state);
}

void erase(benchmark::State& state) {
    tolm::utility::event_bus root;
    for (auto _ : state) {
        state.PauseTiming();
        auto cs = std::make_unique<component_system>(&root);
        populate(*cs);
        state.ResumeTiming();
        // Passes 0 to 99,999 as ids, so it relies on a new system numbering its entities from 0
        // without gaps. Erasing empties the system, which is why each iteration populates another.
        for (int i = 0; i < entity_count; ++i) {
            cs->erase_entity(i);
        }
        state.PauseTiming();
        cs.reset();
        state.ResumeTiming();
    }
    set_per_entity(state);
}

// One component type of the anchor.
template <typename T>
class sparse_set {
public:
    // The entity must be non-negative and not yet in the set; neither is checked, and a second
    // emplace would leave two packed entries for one entity.
    void emplace(int entity, T const& value) {
        if (static_cast<std::size_t>(entity) >= position.size()) {
            // At least doubles the table, so ascending ids seldom resize it: with 4 slots, entity
            // 4 grows it to 8. New slots hold -1, meaning absent.
            position.resize(std::max<std::size_t>(entity + 1, position.size() * 2), -1);
        }
        position[entity] = static_cast<int>(entities.size());
        entities.push_back(entity);
        values.push_back(value);
    }

    // Returns null for an entity without an entry; a negative id becomes a huge unsigned number
    // and fails the range check. The pointer holds only until the next emplace or erase, which may
    // move the values.
    T* find(int entity) {
        if (static_cast<std::size_t>(entity) >= position.size() || position[entity] < 0) {
            return nullptr;
        }
        return &values[position[entity]];
    }

    // Erasing an absent entity does nothing. With entities 7, 3, 5, erasing 7 moves 5 into slot 0,
    // leaving 5, 3 with position[5] = 0 and position[7] = -1.
    void erase(int entity) {
        if (static_cast<std::size_t>(entity) >= position.size() || position[entity] < 0) {
            return;
        }
        int const hole = position[entity];
        int const moved = entities.back();
        entities[hole] = moved;
        values[hole] = values.back();
        position[moved] = hole;
        // Must follow the line above: when the erased entity is itself the last entry, moved
        // equals entity, and the other order would leave it marked as present.
        position[entity] = -1;
        entities.pop_back();
        values.pop_back();
    }

    // Indexed by entity, while the two arrays below are packed and share their indices. For each
    // entity present, entities[position[entity]] is that entity.
    std::vector<int> position;
    std::vector<int> entities;
    std::vector<T> values;
};

struct sparse_world {
    // Reuses the most recently freed id before taking a new one, which keeps the position tables
    // from growing.
    int make_entity() {
        if (!free_ids.empty()) {
            int const id = free_ids.back();
            free_ids.pop_back();
            return id;
        }
        return next_id++;
    }

    // Call once per live entity: the id is freed without a check, so a second call would let two
    // later entities share it.
    void erase_entity(int entity) {
        positions.erase(entity);
        velocities.erase(entity);
        free_ids.push_back(entity);
    }

    // The join: every velocity with its entity's position.
    void move(float dt) {
        // Walks the packed velocities and looks each position up by id, skipping entities without
        // one. After populate both sets hold the same order, so the lookups also run straight
        // through memory.
        for (std::size_t i = 0; i < velocities.entities.size(); ++i) {
            if (position* const p = positions.find(velocities.entities[i])) {
                p->x += velocities.values[i].dx * dt;
            }
        }
    }

    int next_id = 0;
    std::vector<int> free_ids;
    sparse_set<position> positions;
    sparse_set<velocity> velocities;
};

void populate(sparse_world& w) {
    // Reserved up front so that erasing every entity later does not reallocate the list inside a
    // timed run.
    w.free_ids.reserve(entity_count);
    for (int i = 0; i < entity_count; ++i) {
        int const e = w.make_entity();
        w.positions.emplace(e, position(float(i)));
        w.velocities.emplace(e, velocity(1.0f));
    }
}

// Expects the component system's median first and the anchor's second. Medians of 4 ms and 1 ms
// give 40 ns and 10 ns per entity and a ratio of 4. A zero second median, as from a run without
// iterations, reports 0 instead of dividing.
void report_ratio(benchmark::State& state, tolm::bench::median_times const& t) {
    state.counters["ns_per_entity"] = t.first * 1e9 / entity_count;
    state.counters["sparse_set_ns_per_entity"] = t.second * 1e9 / entity_count;
    state.counters["over_sparse_set"] = t.second > 0 ? t.first / t.second : 0.0;
}

void create_vs_sparse_set(benchmark::State& state) {
    tolm::utility::event_bus root;
    std::unique_ptr<component_system> cs;
    std::unique_ptr<sparse_world> w;
    auto const t = tolm::bench::alternate(
        state, [&] { populate(*cs); }, [&] { populate(*w); },
        [&] {
            // Replacing the pointers also destroys the previous iteration's filled worlds, so that
            // teardown falls in the untimed setup. The event bus is declared before the pointers
            // and so outlives each system.
            cs = std::make_unique<component_system>(&root);
            w = std::make_unique<sparse_world>();
        });
    report_ratio(state, t);
}

void join_pass_vs_sparse_set(benchmark::State& state) {
    tolm::utility::event_bus root;
    component_system cs(&root);
    cs.emplace_aspect<move_aspect>();
    populate(cs);
    sparse_world w;
    populate(w);
    tolm::utility::time const step(16, 0);
    // Both sides advance by the same elapsed time over equal starting data. Positions keep growing
    // from one iteration to the next, so no setup is needed.
    auto const t = tolm::bench::alternate(
        state, [&] { cs.update(step); }, [&] { w.move(static_cast<float>(step.get_elapsed_seconds())); });
    benchmark::DoNotOptimize(cs.find_component<position>(0).begin()->value.x);
    benchmark::DoNotOptimize(w.positions.values[0].x);
    report_ratio(state, t);
}

void erase_vs_sparse_set(benchmark::State& state) {
    tolm::utility::event_bus root;
    std::unique_ptr<component_system> cs;
    std::unique_ptr<sparse_world> w;
    auto const t = tolm::bench::alternate(
        state,
        [&] {
            for (int i = 0; i < entity_count; ++i) {
                cs->erase_entity(i);
            }
        },
        [&] {
            // In ascending order the first half of the erasures each move the last entry into the
            // hole, and the rest find their entity already last: 0, 1, 2, 3 becomes 3, 1, 2, then
            // 3, 2, then 3.
            for (int i = 0; i < entity_count; ++i) {
                w->erase_entity(i);
            }
        },
        [&] {
            cs = std::make_unique<component_system>(&root);
            populate(*cs);
            w = std::make_unique<sparse_world>();
            populate(*w);
        });
    report_ratio(state, t);
}

BENCHMARK(create)->Unit(benchmark::kMillisecond);
BENCHMARK(join_pass)->Unit(benchmark::kMillisecond);
BENCHMARK(erase)->Unit(benchmark::kMillisecond);
// The comparisons run a fixed, odd number of iterations, so the median is a true middle value:
// index 7 of 15 ordered times.
BENCHMARK(create_vs_sparse_set)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(join_pass_vs_sparse_set)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(erase_vs_sparse_set)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
