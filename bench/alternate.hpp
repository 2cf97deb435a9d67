// Two sides of a comparison timed in turn, one run of each per iteration, so
// that a shared machine's load falls on both alike; the median run of each
// side is what they are compared by. Runs are timed by the thread's CPU
// time, so that time spent waiting for a core counts for neither side.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

namespace tolm::bench {

// The calling thread's CPU time.
struct thread_clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<thread_clock>;

    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

// The median run time of each side, in seconds.
struct median_times {
    double first = 0;
    double second = 0;
};

// Runs setup (untimed), then first, then second, once per iteration.
template <typename First, typename Second, typename Setup>
median_times alternate(benchmark::State& state, First&& first, Second&& second, Setup&& setup) {
    using clock = thread_clock;
    std::vector<double> first_times;
    std::vector<double> second_times;
    for (auto _ : state) {
        state.PauseTiming();
        setup();
        state.ResumeTiming();
        auto const t0 = clock::now();
        first();
        auto const t1 = clock::now();
        second();
        auto const t2 = clock::now();
        first_times.push_back(std::chrono::duration<double>(t1 - t0).count());
        second_times.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    auto const median = [](std::vector<double>& times) {
        if (times.empty()) {
            return 0.0;
        }
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    };
    return {median(first_times), median(second_times)};
}

template <typename First, typename Second>
median_times alternate(benchmark::State& state, First&& first, Second&& second) {
    return alternate(state, first, second, [] {});
}

} // namespace tolm::bench
