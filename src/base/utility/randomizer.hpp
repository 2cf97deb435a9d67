#pragma once

#include <cstdint>
#include <random>

namespace tolm::utility {

// The minimal-standard generator: x = 16807 x mod 2147483647, the state in
// 1 to 2147483646. Code that draws from it may use the engine directly.
class randomizer {
public:
    using engine_type = std::linear_congruential_engine<std::uint32_t, 16807, 0, 2147483647>;

    // Seeds from the platform's random device.
    randomizer();

    // Advances the engine once and gives (x - 1) / 2147483646 for its new
    // state x, in [0, 1), in extended precision; the caller rounds it once to
    // the precision it needs.
    long double draw() { return (static_cast<long double>(engine()) - 1.0L) / 2147483646.0L; }

    engine_type engine;
};

} // namespace tolm::utility
