#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/sounds/audio_files.hpp"
#include "game/world/sounds/components/foley.hpp"
#include "game/world/sounds/components/sound.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using tolm::game::testing::level_world;
using vec3 = tolm::math::vector<3, float>;
namespace fs = boost::filesystem;

// The demo's first level with every source file of the demo, any material
// where the generator draws one and a tone for each generated sound.
TEST(demo_movers, the_door_opens_and_then_the_lift_runs_up_and_down_with_their_sounds) {
    level_world w;
    fs::path const sources = fs::path(TOLM_TEST_DATA_DIR) / "../../demo";
    for (fs::recursive_directory_iterator it(sources), end; it != end; ++it) {
        if (fs::is_regular_file(it->path()) && it->path().filename() != "README.md") {
            std::ifstream in(it->path().string(), std::ios::binary);
            w.add_file(it->path().lexically_relative(sources).generic_string(),
                       {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
    }
    for (char const* name :
         {"dm_floor", "dm_wall", "dm_ceiling", "dm_digit0", "dm_digit1", "dm_digit2", "dm_lamp"}) {
        w.add_file(std::string("mat/") + name + ".mat", tolm::writers::mat_writer().set_type(1).build());
    }
    for (char const* name : {"dm_hum", "dm_whirr", "dm_clunk", "dm_rumble"}) {
        w.add_file(std::string("sound/") + name + ".wav", tolm::game::testing::wav_tone(1.0));
    }
    std::ifstream level((sources / "jkl/demo1.jkl").string(), std::ios::binary);
    w.start({std::istreambuf_iterator<char>(level), std::istreambuf_iterator<char>()});

    int const door = 5;
    int const lift = 6;
    ASSERT_EQ(w.thing(door).frames.size(), 2u);
    ASSERT_EQ(w.thing(lift).frames.size(), 2u);
    auto const rumbling = [&](int thing) {
        for (auto const& f :
             w.model().ecs.find_component<tolm::game::world::sounds::components::foley>(thing)) {
            for (auto const& s :
                 w.model().ecs.find_component<tolm::game::world::sounds::components::sound>(f.value.sound)) {
                if (s.value.stop_delay <= 0.0f) {
                    return true;
                }
            }
        }
        return false;
    };

    // A second in, the door starts up at 0.4 units a second: 0.95 units.
    w.step(60);
    EXPECT_FALSE(w.thing(door).is_moving_to_frame);
    w.step(5);
    EXPECT_TRUE(w.thing(door).is_moving_to_frame);
    EXPECT_TRUE(rumbling(door));
    w.step(150);
    // The music is read from the disk, which this test does not lay out.
    for (auto const& e : w.report.get_errors()) {
        if (e.stage != "music") {
            ADD_FAILURE() << e.stage << ": " << e.reason << " " << e.location.filename;
        }
    }
    EXPECT_EQ(w.thing(door).position, vec3(1, 3, 1.45f)) << "open";
    EXPECT_FALSE(rumbling(door));
    // Half a second after the door arrived, the lift rises 1.18 units, waits
    // two seconds up and comes down again.
    EXPECT_FALSE(w.thing(lift).is_moving_to_frame);
    w.step(35);
    EXPECT_TRUE(w.thing(lift).is_moving_to_frame);
    EXPECT_TRUE(rumbling(lift));
    w.step(190);
    EXPECT_EQ(w.thing(lift).position, vec3(1.5f, 5.5f, 1.2f)) << "up";
    EXPECT_FALSE(w.thing(lift).is_moving_to_frame) << "waiting at the top";
    w.step(300);
    EXPECT_EQ(w.thing(lift).position, vec3(1.5f, 5.5f, 0.02f)) << "down again";
}

} // namespace
