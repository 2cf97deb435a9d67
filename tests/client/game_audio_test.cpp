// The game program's sounds and music reach the audio output. The audio
// library's wave-file backend, chosen through a configuration file given to
// the run, writes what the program mixes to a file, read back here.
#include "data_folder.hpp"
#include "support/wave_output.hpp"
#include "support/x_display.hpp"
#include "writers/wav_writer.hpp"

#include <boost/process.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace bp = boost::process;
namespace fs = boost::filesystem;

// Half a second of a square wave of 441 Hz.
std::string tone() {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 11025; ++i) {
        samples.push_back(static_cast<std::int16_t>(i % 50 < 25 ? 8000 : -8000));
    }
    return tolm::writers::wav_writer().add_samples(samples).build();
}

struct audio_case {
    char const* name;
    char const* startup; // what the level's cog starts
    bool heard;
};

void PrintTo(audio_case const& c, std::ostream* os) {
    *os << c.name;
}

class game_audio_test : public ::testing::TestWithParam<audio_case> {
protected:
    void SetUp() override { tolm::test::hold_x_display(); }

    tolm::test::data_folder data;
};

TEST_P(game_audio_test, what_the_level_plays_is_mixed_into_the_output) {
    audio_case const c = GetParam();
    data.add_episode("test.gob", tolm::test::one_room_episode(
                                     "Test Episode", "test.jkl",
                                     tolm::test::level_cog(std::string(c.startup) + "\n    SetTimer(1.5);",
                                                           "    jkEndLevel(1);"))
                                     .add("sound\\tone.wav", tone()));
    fs::path const output = data.path() / "mixed.wav";
    fs::path const conf = data.path() / "audio.conf";
    tolm::test::write_wave_output_conf(conf, output);

    bp::environment environment = boost::this_process::environment();
    environment["ALSOFT_DRIVERS"] = "wave";
    environment["ALSOFT_CONF"] = conf.string();
    // The GL driver, unloaded at exit, would look like a leak of the program's
    // own (as in the game program's other tests).
    std::string const sanitizer =
        environment.count("ASAN_OPTIONS") != 0 ? environment["ASAN_OPTIONS"].to_string() : "";
    environment["ASAN_OPTIONS"] = sanitizer + (sanitizer.empty() ? "" : ":") + "detect_leaks=0";
    bp::child child(bp::exe = std::string(TOLM_GAME_PROGRAM), bp::args = {"Test Episode", "test.jkl"},
                    bp::start_dir = data.path().string(), bp::std_out > bp::null, bp::std_err > bp::null,
                    bp::std_in < bp::null, environment);
    if (!child.wait_for(std::chrono::seconds(60))) {
        child.terminate();
        FAIL() << "the game did not end";
    }
    EXPECT_EQ(child.exit_code(), 0);

    int const peak = tolm::test::loudest(output);
    if (c.heard) {
        EXPECT_GT(peak, 1000);
    } else {
        EXPECT_EQ(peak, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    game, game_audio_test,
    ::testing::Values(audio_case{"music", "    PlaySong(2, 2, 2);", true},
                      audio_case{"sound", "    PlaySoundLocal(LoadSound(\"tone.wav\"), 1, 0, 0);", true},
                      audio_case{"silence", "", false}),
    [](auto const& info) { return std::string(info.param.name); });

} // namespace
