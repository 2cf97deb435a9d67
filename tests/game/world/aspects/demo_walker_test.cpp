#include "game/content/loaders/animation_loader.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/keys/key_model.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using vec3 = tolm::math::vector<3, float>;

// A file of the demo's sources.
std::string demo_file(std::string const& path) {
    std::ifstream in(std::string(TOLM_TEST_DATA_DIR) + "/../../demo/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's walker and health pickup with their files, in one room: the
// player start (thing 0, the player is made as thing 3), the pickup
// (thing 1) ahead of the player, the walker (thing 2) sent along +y by its
// cog.
class demo_walker : public ::testing::Test {
protected:
    demo_walker() {
        for (char const* path : {"3do/dm_crate.3do", "3do/dm_walker.3do", "3do/key/dm_walk.key", "3do/key/dm_stand.key",
                                 "misc/pup/dm_walker.pup", "cog/dm_walker.cog", "cog/dm_health.cog"}) {
            w.add_file(path, demo_file(path));
        }
        w.add_file("mat/dm_wall.mat", tolm::writers::mat_writer().set_type(1).build());
        w.set_items("health 40 0 200 0x20\nend\n");
        level_text level;
        level.rooms = 1;
        // A floor with a material, for the walker's ground sweeps.
        level.materials = {"dm_wall.mat 1 1"};
        level.looks[2] = {0, {0, 0, 0, 0}};
        level.templates = {
            "_walk none type=player move=physics collide=1 size=0.065 movesize=0.065 height=0.18 mass=150 "
            "maxvel=1",
            "dm_health none type=item move=none collide=1 size=0.05 model3d=dm_crate.3do cog=dm_health.cog",
            "dm_walker none type=actor move=physics collide=1 size=0.08 movesize=0.04 physflags=0x1 "
            "model3d=dm_walker.3do puppet=dm_walker.pup",
        };
        level.things = {"_walk 1 0.3 0.12 0 0 0 0", "dm_health 1 1 0.08 0 0 0 0",
                        "dm_walker 0.4 0.4 0.12 0 0 0 0"};
        // The demo's cog sends the walker to y = 5.6; in this one room it
        // walks until the far wall stops it.
        level.cogs = {"dm_walker.cog 2"};
        // The floor (surface 2) is a floor to stand on, as the demo's are.
        std::string text = level.build();
        std::string const floor_line = "\n2: 0 0 0 4 ";
        auto const at = text.find(floor_line);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, floor_line.size(), "\n2: 0 0x1 0 4 ");
        w.start(text);
        for (auto const& e : w.report.get_errors()) {
            ADD_FAILURE() << e.stage << ": " << e.reason << " " << e.location.filename;
        }
    }

    level_world w;
};

TEST_F(demo_walker, the_walker_steps_with_its_walk_key_toward_its_target) {
    w.step(60);
    auto const& walker = w.thing(2);
    EXPECT_GT(walker.position.y(), 0.5f) << "it moves along +y";
    EXPECT_NE(walker.attach_flags, 0) << "on the floor";
    auto const puppets = w.model().ecs.find_component<tolm::game::world::components::puppet_animations>(2);
    ASSERT_FALSE(puppets.empty());
    auto const* const key = w.model().key_model.find_key(puppets.begin()->value.walk_key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->animation, &w.content->load<tolm::content::assets::animation>("dm_walk.key"));
}

TEST_F(demo_walker, the_player_walking_into_the_pickup_takes_it_and_gains_25_health) {
    int const player = w.presenter().get_local_player_thing();
    ASSERT_GE(player, 0);
    auto& inventory = w.presenter().get_inventory();
    int const before = inventory.get_inv(player, 40);
    for (int i = 0; i < 90; ++i) {
        w.thing(player).vel = vec3(0, 1, 0);
        w.step();
    }
    EXPECT_EQ(inventory.get_inv(player, 40), before + 25);
    EXPECT_EQ(w.model().find_thing(1), nullptr) << "the pickup is gone";
}

} // namespace
