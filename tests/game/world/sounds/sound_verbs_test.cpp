/*
 * Checks the sound and music verbs, both from a cog script and by invoking them straight from the
 * verb table. Each test gets a new fixture whose constructor starts a level and lets the script
 * play its sounds, so entities 2, 3 and 4 already exist when the test body begins. The tests then
 * read the sound components, the error report or the music model to see what a verb left behind.
 */
#include "audio_files.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/sound_model.hpp"
#include "sound_world.hpp"

#include <gtest/gtest.h>

#include <stack>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::value;
using tolm::game::testing::sound_world;
using lines = std::vector<std::string>;

// A level cog plays through each verb on "startup" and prints what it got;
// the player is thing 1, so the first sound entity is 2.
class sound_verbs_test : public ::testing::Test {
protected:
    sound_verbs_test() {
        w.add_cog("noisy.cog", "symbols\n"
                               "sound snd\n"
                               "int e local\n"
                               "message startup\n"
                               "end\n"
                               "code\n"
                               "startup:\n"
                               "    printint(playsoundpos(snd, '1 2 3', 0.5, 21, 10.5, 1));\n"
                               "    printint(playsoundthing(snd, getlocalplayerthing(), 1, -1, 52.5, 128));\n"
                               "    printint(playsoundlocal(snd, 0.25, 1, 0));\n"
                               "    printint(playsoundthing(snd, -1, 1, 1, 2, 0));\n"
                               "    printint(playsoundpos(-1, '0 0 0', 1, 1, 2, 0));\n"
                               "    printint(loadsound(\"missing.wav\"));\n"
                               "    printint(loadsound(\"missing.wav\"));\n"
                               "    printint(loadsound(\"long.wav\") - snd);\n"
                               "    print(\"still here\");\n"
                               "    return;\n"
                               "end\n");
        tolm::game::testing::level_text level;
        level.cogs = {"noisy.cog long.wav"};
        w.start(level);
    }

    // Arguments are pushed in script order, so the last one ends on top of the stack. The inner
    // get_verb turns the name into an id, the outer one the id into the verb.
    value call(std::string const& name, std::vector<value> const& arguments) {
        std::stack<value> stack;
        for (auto const& a : arguments) {
            stack.push(a);
        }
        auto const& verbs = w.state.verbs;
        return verbs.get_verb(verbs.get_verb(name)).invoke(stack, nullptr);
    }

    sound_world w;
};

TEST_F(sound_verbs_test, scripts_play_sounds_with_radii_in_their_own_scale) {
    // The four -1 lines come from thing -1, sound -1 and the two loads of missing.wav; the 0 shows
    // that loading long.wav again gives the id already held by snd.
    EXPECT_EQ(w.lines(), (lines{"2", "3", "4", "-1", "-1", "-1", "-1", "0", "still here"}));
    auto const& pos = *w.sound(2);
    // The script passed 21 and 10.5. Divided by 10.5 they are 2 and 1, and the smaller becomes the
    // minimum although it came second.
    EXPECT_FLOAT_EQ(pos.min_radius, 1);
    EXPECT_FLOAT_EQ(pos.max_radius, 2);
    EXPECT_FLOAT_EQ(pos.volume.value, 0.5f);
    EXPECT_TRUE(pos.audio.getLoop());
    auto const& at_player = *w.sound(3);
    // The script's -1 ends as 5 / 10.5 = 0.476, beside 52.5 / 10.5 = 5 for the maximum.
    EXPECT_FLOAT_EQ(at_player.min_radius, 0.47619048f);
    EXPECT_FLOAT_EQ(at_player.max_radius, 5);
    EXPECT_EQ(at_player.position, w.thing(1).position);
    EXPECT_FALSE(w.sound(4)->positional);
    // The zero step after start has started them.
    EXPECT_TRUE(w.sound(4)->started);
}

TEST_F(sound_verbs_test, a_sound_that_cannot_be_loaded_gives_minus_one_and_is_reported_once) {
    int reported = 0;
    for (auto const& e : w.report.get_errors()) {
        reported += e.reason == "file 'missing.wav' not found";
    }
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(call("loadsound", {value("missing.wav")}), value(-1));
    // No name at all is not looked for.
    EXPECT_EQ(call("loadsound", {value("")}), value(-1));
    // The count was taken before the two calls above, so equality means that neither added an
    // error.
    EXPECT_EQ(w.report.get_errors().size(), static_cast<std::size_t>(reported));
}

TEST_F(sound_verbs_test, stop_volume_and_pitch_verbs_reach_the_sound_entity) {
    call("changesoundvol", {value(2), value(0.0f), value(1.0f)});
    call("changesoundpitch", {value(2), value(0.5f), value(0.0f)});
    EXPECT_FLOAT_EQ(w.sound(2)->volume.target, 0);
    EXPECT_FLOAT_EQ(w.sound(2)->volume.duration, 1);
    // With a duration of 0 the pitch changes at once, before any step.
    EXPECT_FLOAT_EQ(w.sound(2)->pitch.value, 0.5f);
    call("stopsound", {value(2), value(0.0f)});
    call("stopsound", {value(-1), value(0.0f)});
    call("stopsound", {value("two"), value(0.0f)});
    w.step();
    // Entity 2 is gone after one step, while entity 3 outlives the calls with -1 and with a
    // string.
    EXPECT_EQ(w.sound(2), nullptr);
    EXPECT_NE(w.sound(3), nullptr);
}

TEST_F(sound_verbs_test, playsong_and_setmusicvol_drive_the_music) {
    tolm::game::testing::scratch_directory scratch;
    auto& music = w.model().sound_model.music;
    call("playsong", {value(8), value(2), value(2)});
    EXPECT_TRUE(music.playing);
    // The stored numbers are two lower than those passed: 8 becomes 6 and 2 becomes 0.
    EXPECT_EQ(music.current_track, 6);
    EXPECT_EQ(music.end_track, 0);
    call("setmusicvol", {value(0.5f)});
    EXPECT_FLOAT_EQ(music.stream.getVolume(), 50);
    w.step();
    EXPECT_EQ(music.current_track, 0);
}

} // namespace
