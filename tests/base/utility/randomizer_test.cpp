/*
 * Checks the random generator against known outputs and the draw that maps its state to a fraction
 * from 0 up to but not including 1. Seeding the engine directly makes the results exact, while the
 * last test takes the state a new object starts with.
 */
#include "base/utility/randomizer.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using tolm::utility::randomizer;

namespace {

TEST(randomizer, is_the_minimal_standard_generator) {
    randomizer r;
    r.engine.seed(1);
    EXPECT_EQ(r.engine(), 16807U);
    EXPECT_EQ(r.engine(), 282475249U);
    EXPECT_EQ(r.engine(), 1622650073U);
    r.engine.seed(1);
    // Skips 9999 outputs, so the next one is the 10000th from seed 1.
    r.engine.discard(9999);
    EXPECT_EQ(r.engine(), 1043618065U); // the generator's published check value
}

TEST(randomizer, draws_from_the_new_state_in_zero_to_one) {
    randomizer r;
    r.engine.seed(1);
    // The draw steps the engine first and then maps state x to (x - 1) / 2147483646, so 16807
    // gives 16806 / 2147483646 and state 1 would give 0.
    EXPECT_EQ(static_cast<float>(r.draw()), static_cast<float>(16806.0L / 2147483646.0L));
    EXPECT_EQ(static_cast<double>(r.draw()), static_cast<double>(282475248.0L / 2147483646.0L));

    // The state before the largest one: the draw stays below 1 in double.
    std::uint32_t const inverse_multiplier = 1407677000; // 16807 * 1407677000 = 1 mod 2147483647
    // Multiplying by the inverse steps the engine back once, so the next state is 2147483646. The
    // product is about 3 x 10^18 and needs 64 bits.
    r.engine.seed(static_cast<std::uint32_t>(std::uint64_t(2147483646) * inverse_multiplier % 2147483647));
    double const largest = static_cast<double>(r.draw());
    EXPECT_EQ(largest, static_cast<double>(2147483645.0L / 2147483646.0L));
    EXPECT_LT(largest, 1.0);
}

TEST(randomizer, starts_from_a_valid_state) {
    for (int i = 0; i < 20; ++i) {
        randomizer r;
        std::uint32_t const x = r.engine();
        // State 0 would stay 0 under multiplication, so it must not occur.
        EXPECT_GE(x, 1U);
        EXPECT_LE(x, 2147483646U);
        long double const draw = r.draw();
        EXPECT_GE(draw, 0.0L);
        EXPECT_LT(draw, 1.0L);
    }
}

} // namespace
