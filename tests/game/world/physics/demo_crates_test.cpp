#include "game/world/level_model.hpp"
#include "game/world/level_world.hpp"
#include "writers/mat_writer.hpp"
#include "writers/wav_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's first level with its own scripts and models, plain materials
// and short sounds: its crates fall to the floors of the hall and the room and
// stay there.
TEST(demo_crates, fall_to_the_floor_and_rest_there) {
    std::filesystem::path const demo = std::filesystem::path(TOLM_TEST_DATA_DIR) / ".." / ".." / "demo";
    tolm::game::testing::level_world w;
    for (char const* name : {"dm_floor", "dm_wall", "dm_ceiling", "dm_digit0", "dm_digit1", "dm_digit2",
                             "dm_lamp"}) {
        w.add_file(std::string("mat/") + name + ".mat", tolm::writers::mat_writer().set_type(1).build());
    }
    // Every text source of the demo but the level under its own path; the
    // content manager reads only those the level names.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(demo)) {
        auto const name = entry.path().lexically_relative(demo).generic_string();
        if (entry.is_regular_file() && name.find('/') != std::string::npos && name.rfind("jkl/", 0) != 0) {
            w.add_file(name, read(entry.path()));
        }
    }
    for (char const* name : {"sound/dm_hum.wav", "sound/dm_whirr.wav"}) {
        w.add_file(name, tolm::writers::wav_writer().set_format(1, 11025).add_samples({0, 100, 0, -100}).build());
    }
    w.start(read(demo / "jkl" / "demo1.jkl"));
    w.step(150);
    struct row {
        int thing;
        int sector;
        float x;
        float y;
    };
    for (auto const& r : {row{2, 0, 0.5f, 1.2f}, row{3, 2, 1.4f, 4.8f}}) {
        auto const& crate = w.thing(r.thing);
        EXPECT_EQ(crate.sector, r.sector) << r.thing;
        EXPECT_NEAR(crate.position.z(), 0.08f, 0.005f) << r.thing;
        EXPECT_NEAR(crate.position.x(), r.x, 1e-4f) << r.thing;
        EXPECT_NEAR(crate.position.y(), r.y, 1e-4f) << r.thing;
    }
}

} // namespace
