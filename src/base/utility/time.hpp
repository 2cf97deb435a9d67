#pragma once

#include <cstdint>

namespace tolm::utility {

// A reading of a clock: unsigned 32-bit milliseconds.
struct timestamp {
    std::uint32_t milliseconds = 0;

    constexpr timestamp() = default;
    constexpr timestamp(std::uint32_t milliseconds) : milliseconds(milliseconds) {}

    constexpr bool operator==(timestamp const&) const = default;
};

// The span from start to stop; its elapsed seconds are taken once, on the
// 64-bit difference, so a stop before the start gives a negative span.
class time_span {
public:
    constexpr time_span() = default;
    constexpr time_span(timestamp start, timestamp stop)
        : start(start), stop(stop), elapsed_seconds(static_cast<double>(std::int64_t(stop.milliseconds) -
                                                                        std::int64_t(start.milliseconds)) /
                                                    1000.0) {}

    constexpr timestamp get_start() const { return start; }
    constexpr timestamp get_stop() const { return stop; }
    constexpr double get_elapsed_seconds() const { return elapsed_seconds; }

private:
    timestamp start;
    timestamp stop;
    double elapsed_seconds = 0.0;
};

// What every update and draw receives: the current reading and the span from
// the previous one to it.
class time {
public:
    constexpr time() = default;
    constexpr time(timestamp current, timestamp previous) : current(current), span(previous, current) {}

    constexpr timestamp get_current() const { return current; }
    constexpr time_span const& get_span() const { return span; }
    constexpr double get_elapsed_seconds() const { return span.get_elapsed_seconds(); }

private:
    timestamp current;
    time_span span;
};

// A source of the current reading of a clock.
class timestamp_factory {
public:
    virtual ~timestamp_factory() = default;
    virtual timestamp get_current_timestamp() = 0;
};

} // namespace tolm::utility
