/*
 * Checks the seconds between two millisecond readings, both for a bare span and for the time value
 * built from a current and a previous reading.
 */
#include "base/utility/time.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using tolm::utility::time_span;
using tolm::utility::timestamp;

namespace {

TEST(time_span, gives_the_elapsed_seconds_on_the_64_bit_difference) {
    struct case_t {
        std::uint32_t start, stop;
        double seconds;
    };
    // The difference is signed and wider than the readings: 1000 - 1016 gives -0.016, where 32-bit
    // unsigned arithmetic would wrap to 4294967280. For the same reason a stop of 0x10 after
    // 0xFFFFFFF0 counts as far back in time, not as 32 ms ahead.
    for (auto const& c : {case_t{0, 16, 0.016}, case_t{1000, 1000, 0.0}, case_t{1016, 1000, -0.016},
                          case_t{0, 0xFFFFFFFFU, 4294967.295}, case_t{0xFFFFFFF0U, 0x10, -4294967.264}}) {
        time_span const span(c.start, c.stop);
        EXPECT_DOUBLE_EQ(span.get_elapsed_seconds(), c.seconds) << c.start << " " << c.stop;
        EXPECT_EQ(span.get_start(), timestamp(c.start));
        EXPECT_EQ(span.get_stop(), timestamp(c.stop));
    }
}

TEST(time, spans_from_the_previous_reading_to_the_current_one) {
    std::uint32_t const t = 123456;
    // The current reading comes first here, while a time_span takes the start first.
    tolm::utility::time const step(t + 16, t);
    EXPECT_EQ(step.get_current().milliseconds, t + 16);
    EXPECT_EQ(step.get_span().get_start().milliseconds, t);
    EXPECT_EQ(step.get_elapsed_seconds(), 16 / 1000.0);
    EXPECT_EQ(tolm::utility::time(5, 5).get_elapsed_seconds(), 0.0);
}

} // namespace
