/*
 * Checks a value that moves in a straight line to a target over a given time. A call to set fixes
 * the target and duration, and update adds the time passed and refreshes the value. Durations of
 * zero, below zero, infinite or not a number are covered too, as is a new target set halfway
 * through a move.
 */
#include "base/utility/linear_eased.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using eased = tolm::utility::linear_eased<float, float>;

// From a value of 1, a change to a target over a duration, then updates;
// the value after each.
struct fade_case {
    char const* name;
    float target;
    float duration;
    // Time added by each update, not the total. values must be at least as long, as it is read by
    // the same index.
    std::vector<float> steps;
    std::vector<float> values;
};

TEST(linear_eased, moves_linearly_from_the_current_value_to_the_target) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    for (fade_case const& c : std::vector<fade_case>{
             {"a fade to silence over 2 s",
              0.0f,
              2.0f,
              {0.0f, 0.5f, 0.5f, 1.0f, 1.0f},
              {1.0f, 0.75f, 0.5f, 0.0f, 0.0f}},
             {"a rise over 1 s", 3.0f, 1.0f, {0.25f, 0.25f}, {1.5f, 2.0f}},
             {"no time", 0.25f, 0.0f, {0.0f, 1.0f}, {0.25f, 0.25f}},
             {"a negative time", 0.25f, -1.0f, {0.0f}, {0.25f}},
             {"a time that is not a number", 0.25f, nan, {0.0f}, {0.25f}},
             {"an endless time", 0.0f, std::numeric_limits<float>::infinity(), {100.0f}, {1.0f}},
         }) {
        eased e;
        // A duration of zero puts the value at 1 at once, with no update needed before the next
        // set starts from it.
        e.set(1.0f, 0.0f);
        e.set(c.target, c.duration);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            e.update(c.steps[i]);
            EXPECT_FLOAT_EQ(e.value, c.values[i]) << c.name << ", update " << i;
        }
    }
}

TEST(linear_eased, a_new_target_starts_from_where_the_value_stands) {
    eased e;
    e.set(1.0f, 0.0f);
    e.set(0.0f, 2.0f);
    e.update(1.0f);
    // The fade stands halfway at 0.5 here. The new move runs from 0.5 to 1 in 1 s, so half a
    // second later the value is 0.5 + 0.5 x 0.5 = 0.75.
    e.set(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(e.start, 0.5f);
    EXPECT_FLOAT_EQ(e.value, 0.5f);
    EXPECT_FLOAT_EQ(e.elapsed, 0.0f);
    e.update(0.5f);
    EXPECT_FLOAT_EQ(e.value, 0.75f);
}

TEST(linear_eased, sixteen_millisecond_steps_reach_the_target_on_time) {
    eased e;
    e.set(1.0f, 0.0f);
    e.set(0.0f, 0.16f);
    for (int i = 0; i < 5; ++i) {
        e.update(0.016f);
    }
    // Five steps make 0.08 of 0.16, half the way; the tolerance allows for rounding in the summed
    // steps.
    EXPECT_NEAR(e.value, 0.5f, 1e-5f);
    // Eleven steps make 0.176, past the end, so rounding cannot leave the move short, and the
    // value must stop at the target.
    for (int i = 0; i < 6; ++i) {
        e.update(0.016f);
    }
    EXPECT_FLOAT_EQ(e.value, 0.0f);
}

} // namespace
