#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"
#include "game/world/sounds/audio_files.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;
namespace fs = std::filesystem;

std::string read(fs::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's first level with its own scripts and models, plain materials
// and short sounds: the player activates the switch before its start, and
// the corridor's door once it stands before it.
TEST(demo_switch, the_switch_and_the_door_answer_the_players_activation) {
    fs::path const demo = fs::path(TOLM_TEST_DATA_DIR) / ".." / ".." / "demo";
    tolm::game::testing::level_world w;
    for (fs::recursive_directory_iterator it(demo), end; it != end; ++it) {
        auto const name = it->path().lexically_relative(demo).generic_string();
        if (fs::is_regular_file(it->path()) && name.find('/') != std::string::npos && name.rfind("jkl/", 0) != 0) {
            w.add_file(name, read(it->path()));
        }
    }
    for (char const* name : {"dm_floor", "dm_wall", "dm_ceiling", "dm_digit0", "dm_digit1", "dm_digit2",
                             "dm_lamp"}) {
        w.add_file(std::string("mat/") + name + ".mat", tolm::writers::mat_writer().set_type(1).build());
    }
    for (char const* name : {"dm_hum", "dm_whirr", "dm_clunk", "dm_rumble"}) {
        w.add_file(std::string("sound/") + name + ".wav", tolm::game::testing::wav_tone(1.0));
    }
    w.start(read(demo / "jkl" / "demo1.jkl"));
    w.step(10);

    auto const printed = [&w](std::size_t from) {
        lines const all = w.lines();
        return lines(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    };
    std::size_t const before = w.lines().size();
    w.presenter().activate();
    EXPECT_EQ(printed(before), (lines{"ACTIVATE THING: 7", "The switch clicks"}));

    // In the corridor before the door, still closed in the level's first second.
    int const player = w.model().local_player;
    w.presenter().set_thing_pos(player, vec3(1, 2.7f, 0.5f), w.thing(player).orient, 1);
    w.step();
    std::size_t const later = w.lines().size();
    w.presenter().activate();
    EXPECT_EQ(printed(later), (lines{"ACTIVATE THING: 5", "The door hums"}));
}

} // namespace
