#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_world.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using node_type = tolm::utility::flag_set<tolm::flags::mesh_node_type>;

// A file of the demo's sources.
std::string demo_file(std::string const& path) {
    std::ifstream in(std::string(TOLM_TEST_DATA_DIR) + "/../../demo/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's fan model, key and cog, in a room of their own.
TEST(demo_fan, turns_its_blades_about_the_vertical_axis_and_leaves_the_hub) {
    level_world w;
    for (char const* path : {"3do/dm_fan.3do", "3do/key/dm_fan.key", "cog/dm_fan.cog"}) {
        w.add_file(path, demo_file(path));
    }
    // The generator draws the fan's material; any material will do here.
    w.add_file("mat/dm_wall.mat", tolm::writers::mat_writer().set_type(1).build());
    level_text level;
    level.templates = {"dm_fan none model3d=dm_fan.3do"};
    level.things = {"dm_fan 1 1 1.95 0 0 0 0"};
    level.cogs = {"dm_fan.cog 0"};
    w.start(level.build());

    auto const& fan = w.thing(0);
    // The demo's files load and link without a diagnostic.
    for (auto const& e : w.report.get_errors()) {
        ADD_FAILURE() << e.stage << ": " << e.reason << " " << e.location.filename;
    }
    ASSERT_NE(fan.model3d, nullptr);
    auto const& keys = w.presenter().get_keys();
    auto const& nodes = fan.model3d->hierarchy_nodes;
    ASSERT_EQ(nodes.size(), 2u);
    // 36 frames at 12 a second, 10 degrees a frame: 0.8 s turns 96 degrees,
    // 3.2 s a full turn and 24 degrees more.
    for (auto const [steps, yaw] : {std::pair{50, 96.0f}, std::pair{200, 24.0f}}) {
        w.step(steps - w.steps);
        ASSERT_GE(fan.key_mix, 0);
        auto const hub = keys.get_node_frame(fan.key_mix, 0, nodes[0].type);
        auto const blades = keys.get_node_frame(fan.key_mix, 1, nodes[1].type);
        EXPECT_EQ(hub.orientation, (tolm::math::vector<3, float>(0, 0, 0)));
        EXPECT_NEAR(blades.orientation.y(), yaw, 1e-2f) << steps;
        EXPECT_EQ(blades.orientation.x(), 0.0f);
        EXPECT_NEAR(blades.position.z(), -0.02f, 1e-6f);
    }
}

} // namespace
