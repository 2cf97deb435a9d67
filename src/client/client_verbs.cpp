/*
 * Binds the names that scripts call to small functions on integers, floats and vectors, then has
 * the script engine and the level add theirs to the same table. The template arguments of add_verb
 * give the result type and the number of parameters.
 */
#include "client/client_verbs.hpp"

#include "base/math/vector.hpp"
#include "cog/scripts/script_presenter.hpp"
#include "game/level_state.hpp"
#include "game/world/level_presenter.hpp"

#include <limits>

namespace tolm::client {

namespace {

using vector = math::vector<3, float>;

// One draw in [0, 1], rounded to single precision last.
float draw(utility::randomizer& random) {
    // The largest draw, 2147483645 / 2147483646, is nearer to 1 than to any smaller float, so the
    // result can be exactly 1.
    return static_cast<float>(random.draw());
}

} // namespace

void register_client_verbs(cog::verbs::verb_table& verbs, utility::randomizer& random) {
    verbs.add_verb<int, 2>("bitclear", [](int a, int b) { return a & ~b; });
    verbs.add_verb<int, 2>("bitset", [](int a, int b) { return a | b; });
    // Gives the shared bits, not 0 or 1: 6 and 3 give 2.
    verbs.add_verb<int, 2>("bittest", [](int a, int b) { return a & b; });
    verbs.add_verb<float, 0>("rand", [&random]() { return draw(random); });
    verbs.add_verb<vector, 0>("randvec", [&random]() {
        // The first draw is z, the last x.
        float const z = draw(random);
        // Separate statements fix the order of the draws; as constructor arguments their order
        // would be unspecified.
        float const y = draw(random);
        float const x = draw(random);
        // Maps [0, 1] to [-1, 1] for each component: 0.25 becomes -0.5.
        return vector(2.0f * x - 1.0f, 2.0f * y - 1.0f, 2.0f * z - 1.0f);
    });
    verbs.add_verb<vector, 2>("vectoradd", [](vector a, vector b) { return a + b; });
    verbs.add_verb<vector, 2>("vectorcross", [](vector a, vector b) { return math::cross(a, b); });
    verbs.add_verb<float, 2>("vectordist", [](vector a, vector b) { return math::length(a - b); });
    verbs.add_verb<float, 2>("vectordot", [](vector a, vector b) { return math::dot(a, b); });
    verbs.add_verb<float, 1>("vectorlen", [](vector v) { return math::length(v); });
    // A vector of length 0 (or one whose length is not a finite number) has
    // no direction: the zero vector, rather than components that are not
    // numbers.
    verbs.add_verb<vector, 1>("vectornorm", [](vector v) {
        float const length = math::length(v);
        // A length that is not a number fails the first comparison, an infinite one the second.
        return length > 0.0f && length <= std::numeric_limits<float>::max() ? v / length : vector();
    });
    verbs.add_verb<vector, 2>("vectorscale", [](vector v, float s) { return v * s; });
    verbs.add_verb<vector, 3>("vectorset", &math::make_vector<float>);
    verbs.add_verb<vector, 2>("vectorsub", [](vector a, vector b) { return a - b; });
    verbs.add_verb<float, 1>("vectorx", [](vector v) { return v.x(); });
    verbs.add_verb<float, 1>("vectory", [](vector v) { return v.y(); });
    verbs.add_verb<float, 1>("vectorz", [](vector v) { return v.z(); });
}

// The order of the three calls decides the verb ids, so a verb added to one group shifts the ids
// of the groups after it.
void register_verbs(game::level_state& state, utility::randomizer& random) {
    register_client_verbs(state.verbs, random);
    cog::scripts::script_presenter::register_verbs(state.verbs);
    game::world::level_presenter::register_verbs(state.verbs, state);
}

} // namespace tolm::client
