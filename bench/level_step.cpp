// One level presenter update step over a level of 1,000 things in 50 rooms
// and 200 cog instances, each with a pulse that fires every step and reads
// and writes its thing's flags through verbs. The budget of a step is 16 ms.
#include "game/world/level_world.hpp"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>

#include <string>

namespace {

constexpr int room_count = 50;
constexpr int thing_count = 1000;
constexpr int cog_count = 200;

char const* const pulse_cog =
    "symbols\n"
    "thing t\n"
    "int n local\n"
    "message startup\n"
    "message pulse\n"
    "end\n"
    "code\n"
    "startup: setpulse(0.01); return;\n"
    "pulse: n = n + 1; setthingflags(t, 1); clearthingflags(t, getthingflags(t) & 2);\n"
    "  return;\n"
    "end\n";

void level_step(benchmark::State& state) {
    tolm::game::testing::level_world w;
    w.add_cog("pulse.cog", pulse_cog);
    tolm::game::testing::level_text level;
    level.rooms = room_count;
    level.templates = {"walkplayer none type=player", "crate none type=debris move=physics"};
    level.things.push_back("walkplayer 1 1 1 0 0 0 0");
    for (int i = 1; i < thing_count; ++i) {
        int const room = i % room_count;
        level.things.push_back((boost::format("crate %d 1 1 0 0 0 %d") % (2 * room + 1) % room).str());
    }
    for (int i = 0; i < cog_count; ++i) {
        level.cogs.push_back("pulse.cog " + std::to_string(i * thing_count / cog_count));
    }
    w.start(level.build());

    for (auto _ : state) {
        w.step();
    }
    state.counters["things"] = static_cast<double>(thing_count);
    state.counters["cogs"] = static_cast<double>(cog_count);
}

} // namespace

BENCHMARK(level_step)->Unit(benchmark::kMillisecond);
