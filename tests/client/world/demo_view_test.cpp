#include "level_view_fixture.hpp"
#include "writers/wav_writer.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string read(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using demo_view_test = tolm::test::level_view_test;

// The demo's first level seen from the player's start down the row: the
// room at its end, with its horizon and ceiling skies, its lamp and crate,
// shows through the corridor.
TEST_F(demo_view_test, the_player_sees_through_the_corridor_into_the_room_with_its_skies_and_things) {
    std::filesystem::path const demo = std::filesystem::path(TOLM_TEST_DATA_DIR) / ".." / ".." / "demo";
    for (char const* name : {"dm_floor", "dm_wall", "dm_ceiling", "dm_digit0", "dm_digit1", "dm_digit2", "dm_lamp"}) {
        world->add_file(std::string("mat/") + name + ".mat", tolm::test::solid_material({tolm::test::grey}));
    }
    for (auto const& entry : std::filesystem::recursive_directory_iterator(demo)) {
        auto const name = entry.path().lexically_relative(demo).generic_string();
        if (entry.is_regular_file() && name.find('/') != std::string::npos && name.rfind("jkl/", 0) != 0) {
            world->add_file(name, read(entry.path()));
        }
    }
    for (char const* name : {"sound/dm_hum.wav", "sound/dm_whirr.wav"}) {
        world->add_file(name, tolm::writers::wav_writer().set_format(1, 11025).add_samples({0, 100, 0, -100}).build());
    }
    world->start(read(demo / "jkl" / "demo1.jkl"));
    view->model = &world->model();
    view->presenter = &world->presenter();
    look_from({1, 0.5f, 0.5f}, {0, 1, 0}, 0);
    draw();

    auto const& visible = view->get_visible_sectors();
    EXPECT_EQ(std::set<int>(visible.begin(), visible.end()), (std::set<int>{0, 1, 2}));
    using pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(view->get_horizon_sky_surfaces(), (pairs{{2, 17}}));
    EXPECT_EQ(view->get_ceiling_sky_surfaces(), (pairs{{2, 15}}));
    std::set<int> things;
    for (auto const& [id, distance] : view->get_visible_things()) {
        things.insert(id);
    }
    // The glow (4) is a sprite that lights the room; the fan and crate stand
    // there too, the player's own thing in the hall.
    for (int const id : {1, 2, 3, 4}) {
        EXPECT_EQ(things.count(id), 1u) << id;
    }
    EXPECT_NE(world->thing(4).sprite, nullptr);
    EXPECT_GT(world->thing(4).light, 0.0f);
    EXPECT_GT(tolm::math::length(world->model().sectors[1].tint), 0.0f);
}

} // namespace
