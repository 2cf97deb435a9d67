// The component system at level scale: 100,000 entities with a thing-like
// and an actor-like component each, one inner-join pass over them, and
// erasing them. Each phase reports its time per entity ("per_entity").
#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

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

    void update(tolm::utility::time t, entity_id, velocity& v, position& p) override {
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
        for (int i = 0; i < entity_count; ++i) {
            cs->erase_entity(i);
        }
        state.PauseTiming();
        cs.reset();
        state.ResumeTiming();
    }
    set_per_entity(state);
}

BENCHMARK(create)->Unit(benchmark::kMillisecond);
BENCHMARK(join_pass)->Unit(benchmark::kMillisecond);
BENCHMARK(erase)->Unit(benchmark::kMillisecond);

} // namespace
