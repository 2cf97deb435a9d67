/*
 * Calls the client's script verbs by name through a verb table and compares what they return with
 * results worked out by hand. A fixture registers the verbs together with a random generator that
 * the tests reseed, so even the random verbs have exact expected values. Results are turned into
 * text first, which lets one table of rows check the type and the payload of integers, floats and
 * vectors together. A last test registers the script engine's verbs after these and checks the
 * resulting numbering.
 */
#include "client/client_verbs.hpp"
#include "cog/scripts/script_presenter.hpp"
#include "cog/verbs/verb_table.hpp"
#include "support/verb_call.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::type;
using tolm::cog::vm::value;
using vec3 = tolm::math::vector<3, float>;

// A value as "kind:payload", floats as their shortest decimal.
std::string show(value const& v) {
    // Nine significant digits tell any two different floats apart, so 0.6f shows as 0.600000024
    // rather than 0.6, while %g drops trailing zeros and leaves 5 as "5".
    auto const real = [](float f) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
        return std::string(text);
    };
    switch (v.get_type()) {
    case type::integer:
        return "int:" + std::to_string(static_cast<int>(v));
    case type::floating:
        return "float:" + real(static_cast<float>(v));
    case type::vector: {
        auto const x = static_cast<vec3>(v);
        return "vector:" + real(x.x()) + "," + real(x.y()) + "," + real(x.z());
    }
    // No row expects this text, so a verb that returns a value of another type fails its
    // comparison.
    default:
        return "other";
    }
}

class client_verbs_test : public ::testing::Test {
protected:
    // The verbs draw from this very generator, which is why seeding the member later in a test
    // decides what rand and randvec return.
    client_verbs_test() { tolm::client::register_client_verbs(verbs, random); }

    value call(std::string const& name, std::vector<value> const& arguments) {
        return tolm::test::call_verb(verbs, name, arguments);
    }

    tolm::cog::verbs::verb_table verbs;
    tolm::utility::randomizer random;
};

TEST_F(client_verbs_test, compute_their_results_from_the_converted_arguments) {
    struct row {
        char const* verb;
        std::vector<value> arguments;
        std::string expected;
    };
    float const inf = std::numeric_limits<float>::infinity();
    // Many rows pin down argument conversion. 1.9f truncates to 1, so clearing it from 5 gives 4;
    // a string counts as the integer -1, so setting it in 3 gives -1; a vector also counts as -1,
    // so testing it against 7 gives 7. Where a vector is wanted, an integer or a string acts as
    // the zero vector, and a string used as a scale acts as 0, which turns -2 into -0.
    std::vector<row> const rows = {
        {"bitclear", {value(12), value(4)}, "int:8"},
        {"bitclear", {value(5), value(1.9f)}, "int:4"},
        {"bitclear", {value(-1), value(true)}, "int:-2"},
        {"bitset", {value(3), value(4)}, "int:7"},
        {"bitset", {value(3), value("a")}, "int:-1"},
        {"bitset", {value(std::numeric_limits<int>::min()), value(1)}, "int:-2147483647"},
        {"bittest", {value(6), value(4)}, "int:4"},
        {"bittest", {value(6), value(1)}, "int:0"},
        {"bittest", {value(vec3(1, 2, 3)), value(7)}, "int:7"},
        {"vectoradd", {value(vec3(1, 2, 3)), value(vec3(0.5f, -2, 1))}, "vector:1.5,0,4"},
        {"vectoradd", {value(vec3(1, 2, 3)), value(4)}, "vector:1,2,3"},
        {"vectorcross", {value(vec3(1, 0, 0)), value(vec3(0, 1, 0))}, "vector:0,0,1"},
        {"vectorcross", {value(vec3(0, 1, 0)), value(vec3(1, 0, 0))}, "vector:0,0,-1"},
        {"vectordist", {value(vec3(1, 1, 1)), value(vec3(4, 5, 1))}, "float:5"},
        {"vectordot", {value(vec3(1, 2, 3)), value(vec3(4, -5, 6))}, "float:12"},
        {"vectorlen", {value(vec3(0, 3, 4))}, "float:5"},
        {"vectorlen", {value("v")}, "float:0"},
        {"vectornorm", {value(vec3(0, 3, 4))}, "vector:0,0.600000024,0.800000012"},
        // A vector without length has no direction.
        {"vectornorm", {value(vec3(0, 0, 0))}, "vector:0,0,0"},
        {"vectornorm", {value(vec3(inf, 0, 0))}, "vector:0,0,0"},
        {"vectorscale", {value(vec3(1, -2, 3)), value(2.0f)}, "vector:2,-4,6"},
        {"vectorscale", {value(vec3(1, -2, 3)), value("s")}, "vector:0,-0,0"},
        {"vectorset", {value(1.0f), value(2), value(true)}, "vector:1,2,1"},
        {"vectorsub", {value(vec3(5, 5, 5)), value(vec3(1, 2, 3))}, "vector:4,3,2"},
        {"vectorx", {value(vec3(1, 2, 3))}, "float:1"},
        {"vectorx", {value(5)}, "float:0"},
        {"vectory", {value(vec3(1, 2, 3))}, "float:2"},
        {"vectorz", {value(vec3(1, 2, 3))}, "float:3"},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(show(call(r.verb, r.arguments)), r.expected) << r.verb;
    }
}

TEST_F(client_verbs_test, rand_and_randvec_draw_from_the_one_generator) {
    // From seed 1 the first draw is 16807. The result is that draw less the smallest state, over
    // the width of the range: 16806 / 2147483645, about 7.8259e-06.
    random.engine.seed(1);
    EXPECT_EQ(show(call("rand", {})), "float:7.82590359e-06");
    // The state is 16807: the next is 16807 squared modulo 2^31 - 1.
    EXPECT_EQ(random.engine(), 282475249u);
    // Seeding again restarts the sequence at 16807, 282475249, 1622650073. Each draw is scaled to
    // between -1 and 1, so the first gives 2 * 0.0000078 - 1, about -0.999984.
    random.engine.seed(1);
    // The first draw gives z, the last x.
    EXPECT_EQ(show(call("randvec", {})), "vector:0.51121068,-0.73692441,-0.999984324");
}

TEST_F(client_verbs_test, the_extreme_states_give_exactly_zero_and_one) {
    // 16807 times 1407677000 is 1, times 739806647 the largest state.
    random.engine.seed(1407677000);
    EXPECT_EQ(show(call("rand", {})), "float:0");
    // The call above moved the generator on, so each check needs its own seed.
    random.engine.seed(739806647);
    EXPECT_EQ(show(call("rand", {})), "float:1");
    random.engine.seed(739806647);
    value const v = call("randvec", {});
    EXPECT_EQ(static_cast<vec3>(v).z(), 1.0f);
}

// Verbs are numbered from 0 in the order they are registered: the client's seventeen take 0 to 16
// and the engine's first gets 17. Swapping the two registrations would shift every number checked
// here.
TEST(client_verbs, come_first_and_the_script_engine_s_follow) {
    tolm::cog::verbs::verb_table verbs;
    tolm::utility::randomizer random;
    tolm::client::register_client_verbs(verbs, random);
    tolm::cog::scripts::script_presenter::register_verbs(verbs);
    EXPECT_EQ(static_cast<unsigned int>(verbs.get_verb("bitclear")), 0u);
    EXPECT_EQ(static_cast<unsigned int>(verbs.get_verb("vectorz")), 16u);
    EXPECT_EQ(static_cast<unsigned int>(verbs.get_verb("getparam")), 17u);
}

} // namespace
