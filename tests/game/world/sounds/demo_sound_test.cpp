#include "audio_files.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "sound_world.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::sound_world;
using tolm::game::world::sounds::components::thing_sound;

// A file of the demo's sources.
std::string demo_file(std::string const& path) {
    std::ifstream in(std::string(TOLM_TEST_DATA_DIR) + "/../../demo/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line of the demo level's template section that starts with the name.
std::string demo_template(std::string const& name) {
    std::istringstream level(demo_file("jkl/demo1.jkl"));
    for (std::string line; std::getline(level, line);) {
        if (line.starts_with(name + " ")) {
            return line;
        }
    }
    ADD_FAILURE() << "no template " << name;
    return {};
}

// The demo's fan, with its template, model, key, cog and sound class, in a
// room of its own; the generator's whirr is any tone here.
TEST(demo_sound, the_fan_whirrs_from_its_creation_on_and_fades_with_the_distance) {
    sound_world w;
    for (char const* path :
         {"3do/dm_fan.3do", "3do/key/dm_fan.key", "cog/dm_fan.cog", "misc/snd/dm_fan.snd"}) {
        w.add_file(path, demo_file(path));
    }
    w.add_file("mat/dm_wall.mat", tolm::writers::mat_writer().set_type(1).build());
    w.add_file("sound/dm_whirr.wav", tolm::game::testing::wav_tone(1.0));
    level_text level;
    level.templates = {demo_template("dm_fan")};
    level.things = {"dm_fan 1 1 1.95 0 0 0 0"};
    level.cogs = {"dm_fan.cog 0"};
    w.start(level);
    for (auto const& e : w.report.get_errors()) {
        ADD_FAILURE() << e.stage << ": " << e.reason << " " << e.location.filename;
    }

    auto const ties = w.model().ecs.find_component<thing_sound>(0);
    ASSERT_EQ(std::distance(ties.begin(), ties.end()), 1);
    auto* const whirr = w.sound(ties.begin()->value.sound);
    ASSERT_NE(whirr, nullptr);
    EXPECT_TRUE(whirr->started);
    EXPECT_TRUE(whirr->audio.getLoop());
    EXPECT_EQ(whirr->audio.getStatus(), sf::SoundSource::Playing);

    // Full within 0.3 units, half at 1.4, silent from 2.5 on; it follows the
    // fan.
    w.pass({1, 1, 1.8f});
    EXPECT_FLOAT_EQ(whirr->audio.getVolume(), 50);
    w.pass({1, 2.4f, 1.95f});
    EXPECT_NEAR(whirr->audio.getVolume(), 25, 1e-3f);
    w.pass({1, 3.5f, 1.95f});
    EXPECT_FLOAT_EQ(whirr->audio.getVolume(), 0);
    w.thing(0).position = {1, 3.5f, 1.95f};
    w.pass({1, 3.5f, 1.95f});
    EXPECT_FLOAT_EQ(whirr->audio.getVolume(), 50);
    EXPECT_EQ(whirr->audio.getStatus(), sf::SoundSource::Playing);
}

} // namespace
