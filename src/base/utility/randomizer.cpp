#include "base/utility/randomizer.hpp"

namespace tolm::utility {

randomizer::randomizer() {
    // The default random device: a named source such as "mt19937" is not
    // offered by every standard library and would throw.
    std::random_device device;
    std::uint32_t const seed = static_cast<std::uint32_t>(device() % engine_type::modulus);
    engine.seed(seed == 0 ? 1 : seed);
}

} // namespace tolm::utility
