#include "game/content/assets/puppet.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/events/animation_marker.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_world.hpp"
#include "key_assets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using lines = std::vector<std::string>;

// Thing 0 shows the five-node model; the cog plays the turning key (ten
// frames at ten a second, markers at frames 0, 5 and 9.95) on it.
class key_verbs_test : public ::testing::Test {
protected:
    void start(std::string const& code, std::string const& templates = "fan none model3d=five.3do") {
        w.add_file("3do/key/turn.key", tolm::game::testing::turning_key)
            .add_file("3do/five.3do", tolm::game::testing::five_node_model)
            .add_cog("spin.cog", "symbols\nmessage startup\nthing fan\nkeyframe spin=turn.key local\n"
                                 "keyframe none=missing.key local\nint k local\nend\ncode\n" +
                                     code + "\nend\n");
        level_text level;
        level.templates = {templates};
        level.things = {"fan 1 1 1 0 0 0 0"};
        level.cogs = {"spin.cog 0"};
        w.start(level.build());
        w.model().ecs.bus.add_handler<tolm::game::world::events::animation_marker>(
            [this](tolm::game::world::events::animation_marker& e) {
                markers.push_back(std::to_string(w.steps) + ": " + std::to_string(static_cast<int>(e.marker)) +
                                  " of " + std::to_string(e.thing));
            });
    }

    tolm::game::world::keys::key_model& keys() { return w.model().key_model; }

    level_world w;
    lines markers;
};

TEST_F(key_verbs_test, scripts_play_measure_and_stop_keys) {
    start("startup:\n"
          "  k = playkey(fan, spin, 2, 0);\n"
          "  printint(k);\n"
          "  printint(getkeylen(spin) * 1000);\n"
          "  sleep(0.1);\n"
          "  stopkey(-1, k, 0.05);\n"
          "  return;\n");
    EXPECT_EQ(w.lines(), (lines{"0", "1000"}));
    int const mix = w.thing(0).key_mix;
    ASSERT_GE(mix, 0);
    ASSERT_NE(keys().find_key(0), nullptr);

    // The key started at start-up is first advanced in the first step.
    w.step();
    EXPECT_EQ(markers, (lines{"1: 1 of 0"}));
    EXPECT_NEAR(keys().find_key(0)->frame, 0.16, 1e-6);
    EXPECT_EQ(keys().find_mix(mix)->tracks[2].animation, keys().find_key(0)->animation);

    // Once the sleep ends the script sets the stop timer, and the key
    // update of that step already counts it down; 0.05 runs out at the
    // start of the fourth update.
    while (keys().find_key(0)->stop_timer == 0.0f && w.steps < 20) {
        w.step();
    }
    EXPECT_NEAR(keys().find_key(0)->stop_timer, 0.034f, 1e-6f);
    w.step(2);
    ASSERT_NE(keys().find_key(0), nullptr);
    w.step();
    EXPECT_EQ(keys().find_key(0), nullptr);
    EXPECT_EQ(keys().key_count, 0);
    // The mix stays with the thing.
    EXPECT_EQ(w.thing(0).key_mix, mix);
    EXPECT_NE(keys().find_mix(mix), nullptr);
}

TEST_F(key_verbs_test, ids_that_name_nothing_are_refused) {
    start("startup:\n"
          "  printint(playkey(-1, spin, 1, 0));\n"
          "  printint(playkey(55, spin, 1, 0));\n"
          "  printint(playkey(fan, none, 1, 0));\n"
          "  printint(playkey(fan, -1, 1, 0));\n"
          "  printint(getkeylen(none) * 1000);\n"
          "  printint(playmode(fan, 0));\n"
          "  printint(playmode(-1, 0));\n"
          "  k = playkey(fan, spin, 1, 0);\n"
          "  stopkey(fan, -1, 0);\n"
          "  stopkey(fan, k + 1, 0);\n"
          "  stopkey(fan, k + 65536, 0);\n"
          "  printint(k);\n"
          "  return;\n");
    EXPECT_EQ(w.lines(), (lines{"-1", "-1", "-1", "-1", "0", "-1", "-1", "0"}));
    EXPECT_EQ(keys().key_count, 1);
    ASSERT_NE(keys().find_key(0), nullptr);
    // The missing key was reported once, when the cog was linked.
    EXPECT_FALSE(w.report.get_errors().empty());
}

TEST_F(key_verbs_test, a_stale_key_id_held_by_a_script_does_not_stop_a_newer_key) {
    start("startup:\n"
          "  k = playkey(fan, spin, 1, 0x24);\n"
          "  sleep(1.5);\n"
          "  printint(playkey(fan, spin, 1, 0));\n"
          "  stopkey(fan, k, 0);\n"
          "  return;\n");
    // The first key ends at its end frame after a second; the second key
    // takes its slot, and the first key's id no longer names it.
    w.step(100);
    ASSERT_EQ(w.lines().size(), 1u);
    int const newer = std::stoi(w.lines()[0]);
    EXPECT_NE(newer, 0);
    EXPECT_EQ(newer & 0xFFFF, 0);
    EXPECT_NE(keys().find_key(newer), nullptr);
    EXPECT_EQ(keys().key_count, 1);
}

TEST_F(key_verbs_test, destroying_a_thing_expunges_its_keys_and_mix) {
    start("startup:\n"
          "  playkey(fan, spin, 1, 0);\n"
          "  playkey(fan, spin, 2, 0x1);\n"
          "  sleep(0.05);\n"
          "  destroything(fan);\n"
          "  return;\n");
    int const mix = w.thing(0).key_mix;
    EXPECT_EQ(keys().key_count, 2);
    w.step(6);
    EXPECT_EQ(keys().key_count, 0);
    EXPECT_EQ(keys().find_mix(mix), nullptr);
    // A new thing in the freed id starts without a mix.
    int const again = w.presenter().create_thing(0, 0u, tolm::math::vector<3, float>(1, 1, 1),
                                                 tolm::math::quaternion<float>());
    ASSERT_EQ(again, 0);
    EXPECT_EQ(w.thing(0).key_mix, -1);
}

TEST_F(key_verbs_test, playmode_and_damage_play_the_puppet_entry_of_the_thing_s_mode) {
    start("startup:\n"
          "  return;\n",
          "fan none model3d=five.3do type=debris health=20");
    tolm::content::assets::puppet puppet;
    using tolm::content::assets::animation;
    auto const* const turn = &w.content->get_asset<animation>(w.content->load_id<animation>("turn.key"));
    // Mode 1's hit entry, priorities (3, 7).
    puppet.modes[1][static_cast<std::size_t>(tolm::flags::puppet_submode_type::hit)] = {
        turn, tolm::utility::flag_set<tolm::flags::key_flag>(0x20), 3, 7};
    w.thing(0).puppet = &puppet;
    w.model().ecs.emplace_component<tolm::game::world::components::puppet_animations>(
        0, puppet, tolm::flags::puppet_mode_type(1));

    w.presenter().damage_thing(0, 5.0f, tolm::utility::flag_set<tolm::flags::damage_flag>(0x1u), -1);
    ASSERT_EQ(keys().key_count, 1);
    int const mix = w.thing(0).key_mix;
    ASSERT_GE(mix, 0);
    auto const& key = *keys().find_key(0);
    EXPECT_EQ(key.animation, turn);
    EXPECT_EQ(key.mix, mix);
    EXPECT_EQ(key.flags.get_bits(), 0x20u);
    EXPECT_EQ(key.priority, (std::array<std::int32_t, 3>{7, 3, 7}));
    // Mode 1 has no stand entry.
    EXPECT_EQ(w.presenter().get_keys().play_mode(0, tolm::flags::puppet_submode_type::stand), -1);
    EXPECT_EQ(keys().key_count, 1);
}

} // namespace
