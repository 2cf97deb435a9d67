#include "audio_files.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "sound_world.hpp"
#include "support/wave_output.hpp"

#include <SFML/System/Sleep.hpp>
#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

// The audio library's wave-file backend writes what it mixes to a file.
// It is chosen when the library starts, once per process, so each case runs
// in a process of its own: this test program again, running only the child
// test below with the backend set through a configuration file.
namespace {

namespace fs = boost::filesystem;

char const* const child_case = "TOLM_SOUND_OUTPUT_CASE";

// What a child plays for a while: "sound", "music" or nothing ("silence").
TEST(sound_output_child, plays_its_case) {
    char const* const which = std::getenv(child_case);
    if (which == nullptr) {
        GTEST_SKIP() << "run by sound_output.a_played_sound_and_music_reach_the_audio_output";
    }
    std::string const what = which;
    tolm::game::testing::scratch_directory scratch;
    tolm::game::testing::write_track(1, 2.0);
    tolm::game::testing::sound_world w;
    w.start();
    // Far from where the music is placed: it plays at the listener anyway.
    w.model().camera_model.current.position = {1000, -1000, 50};
    if (what == "sound") {
        w.sounds().play_sound_local(w.id("long.wav"), 1, 0, {});
    } else if (what == "music") {
        w.sounds().play_song(2, 2, 2);
    }
    for (int i = 0; i < 12; ++i) {
        w.step();
        w.pass(w.model().camera_model.current.position);
        sf::sleep(sf::milliseconds(16));
    }
}

TEST(sound_output, a_played_sound_and_music_reach_the_audio_output) {
    fs::path const folder = fs::temp_directory_path() / fs::unique_path("tolm-wave-%%%%-%%%%");
    fs::create_directories(folder);
    std::vector<std::string> const cases = {"sound", "music", "silence"};

    std::vector<pid_t> children;
    for (auto const& c : cases) {
        fs::path const conf = folder / (c + ".conf");
        tolm::test::write_wave_output_conf(conf, folder / (c + ".wav"));

        std::vector<std::string> env = {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf.string(),
                                        std::string(child_case) + "=" + c};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "ALSOFT_", 7) != 0) {
                env.emplace_back(*e);
            }
        }
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=sound_output_child.plays_its_case";
        std::vector<char*> argv = {program.data(), filter.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        children.push_back(pid);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cases[i];
    }

    EXPECT_GT(tolm::test::loudest(folder / "sound.wav"), 1000);
    EXPECT_GT(tolm::test::loudest(folder / "music.wav"), 1000);
    EXPECT_EQ(tolm::test::loudest(folder / "silence.wav"), 0);
    fs::remove_all(folder);
}

} // namespace
