// One physics step (16 ms) over many moving things in a level of 100 rooms:
// actors under gravity, spread over the rooms, thrown in all directions so
// that they fall, slide along walls, cross adjoins and meet each other. The
// budget of a whole update step is 16 ms; physics aims at a tenth of it.
#include "game/world/level_world.hpp"
#include "game/world/physics/physics_presenter.hpp"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>

#include <cstdint>
#include <string>

namespace {

constexpr int room_count = 100;

void physics_step(benchmark::State& state) {
    int const thing_count = static_cast<int>(state.range(0));
    tolm::game::testing::level_world w;
    tolm::game::testing::level_text level;
    level.rooms = room_count;
    level.templates = {"ball none type=actor move=physics collide=1 size=0.05 movesize=0.05 physflags=0x1"};
    for (int i = 0; i < thing_count; ++i) {
        int const room = i % room_count;
        int const slot = i / room_count;
        float const x = 2.0f * static_cast<float>(room) + 0.2f + 0.16f * static_cast<float>(slot % 10);
        float const y = 0.2f + 0.16f * static_cast<float>((slot / 10) % 10);
        float const z = 0.2f + 0.16f * static_cast<float>(slot / 100);
        level.things.push_back((boost::format("ball %f %f %f 0 0 0 %d") % x % y % z % room).str());
    }
    w.start(level.build());
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 4.0f - 2.0f;
    };
    for (auto& entry : w.model().ecs.get_pool<tolm::game::world::components::thing>()) {
        entry.value.vel = tolm::math::vector<3, float>(next(), next(), next());
    }

    auto& physics = w.presenter().get_physics();
    std::uint32_t now = 100000;
    for (auto _ : state) {
        physics.update(tolm::utility::time(now + 16, now));
        now += 16;
    }
    state.counters["things"] = static_cast<double>(thing_count);
}

} // namespace

BENCHMARK(physics_step)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
