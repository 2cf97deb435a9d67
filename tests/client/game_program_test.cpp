// The game program itself, run as a user runs it: in a working folder of
// data, with its standard output, standard error and exit status checked.
#include "base/diagnostics/stored_report.hpp"
#include "data_folder.hpp"
#include "demo/tree.hpp"
#include "game/content/vfs/virtual_file_system.hpp"
#include "support/x_display.hpp"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/process.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace bp = boost::process;
namespace fs = boost::filesystem;
using tolm::test::data_folder;
using tolm::test::level_cog;
using tolm::test::one_room_episode;

struct run_result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_text(fs::path const& path) {
    std::ifstream in(path.string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The standard error less the platform library's note that the software
// driver cannot turn vertical sync on.
std::string without_platform_notes(std::string err) {
    std::string const note = "Setting vertical sync not supported\n";
    for (auto at = err.find(note); at != std::string::npos; at = err.find(note)) {
        err.erase(at, note.size());
    }
    return err;
}

// The environment of a game run. In the sanitizer build the leak checker
// cannot tell what the GL driver, unloaded at exit, still held from a leak of
// the program's own, so the program runs without it; the application's own
// tests check a whole run for leaks in the test process, where the driver
// stays loaded.
bp::environment game_environment() {
    bp::environment environment = boost::this_process::environment();
    std::string const sanitizer =
        environment.count("ASAN_OPTIONS") != 0 ? environment["ASAN_OPTIONS"].to_string() : "";
    environment["ASAN_OPTIONS"] = sanitizer + (sanitizer.empty() ? "" : ":") + "detect_leaks=0";
    return environment;
}

// Runs the program with the given arguments in folder; a run that outlives
// its time is stopped and fails the test.
run_result run(fs::path const& folder, fs::path const& program, std::vector<std::string> const& arguments,
               std::chrono::seconds limit) {
    fs::path const out = folder / "stdout.txt";
    fs::path const err = folder / "stderr.txt";
    bp::child child(bp::exe = program.string(), bp::args = arguments, bp::start_dir = folder.string(),
                    bp::std_out > out.string(), bp::std_err > err.string(), bp::std_in < bp::null,
                    game_environment());
    if (!child.wait_for(limit)) {
        child.terminate();
        ADD_FAILURE() << program << " did not end within " << limit.count() << " s";
    }
    return {child.exit_code(), read_text(out), without_platform_notes(read_text(err))};
}

run_result run_game(fs::path const& folder, std::vector<std::string> const& arguments) {
    return run(folder, TOLM_GAME_PROGRAM, arguments, std::chrono::seconds(60));
}

class game_program_test : public ::testing::Test {
protected:
    void SetUp() override { tolm::test::hold_x_display(); }

    data_folder data;
};

class game_usage_test : public game_program_test,
                        public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(game_usage_test, any_count_but_two_arguments_prints_the_usage_line_and_succeeds) {
    run_result const result = run_game(data.path(), GetParam());

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Usage: game \"Episode Name\" levelfilename.jkl\n");
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(game, game_usage_test,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"Test Episode"},
                                           std::vector<std::string>{"Test Episode", "test.jkl", "extra"}));

TEST_F(game_program_test, a_level_runs_its_startup_and_timer_handlers_until_the_script_ends_it) {
    data.add_episode("test.gob", one_room_episode("Test Episode", "test.jkl",
                                                  level_cog("    Print(\"started\");\n    SetTimer(0.05);",
                                                            "    Print(\"timer\");\n    JKEndLevel(1);")));

    run_result const result = run_game(data.path(), {"Test Episode", "test.jkl"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "started\ntimer\nEnding level - success\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(game_program_test, the_print_verbs_and_a_failed_end_write_their_lines_in_order) {
    data.add_episode("test.gob",
                     one_room_episode("Test Episode", "test.jkl",
                                      level_cog("    PrintInt(-5);\n    Print(\"a b\");\n"
                                                "    JKPrintUniString(3, 12);\n    JKEndLevel(0);\n"
                                                "    PrintInt(getdifficulty());")));

    run_result const result = run_game(data.path(), {"Test Episode", "test.jkl"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "-5\na b\nCOG_12\nEnding level - failure\n1\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(game_program_test, the_episode_is_chosen_by_its_name_ignoring_case) {
    // The level lies only in the episode's container: found only when the
    // episode is current.
    data.add_episode("test.gob", one_room_episode("Test Episode", "test.jkl",
                                                  level_cog("    Print(\"in\");\n    JKEndLevel(1);")));

    run_result const result = run_game(data.path(), {"tEST ePISODE", "test.jkl"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "in\nEnding level - success\n");
}

TEST_F(game_program_test, of_two_episodes_of_one_name_the_one_mounted_last_is_played) {
    data.add_episode(
        "a.gob", one_room_episode("Twins", "test.jkl", level_cog("    Print(\"a\");\n    JKEndLevel(1);")));
    data.add_episode(
        "b.gob", one_room_episode("TWINS", "test.jkl", level_cog("    Print(\"b\");\n    JKEndLevel(1);")));

    // The folder's listing order decides the mount order; ask the file
    // system which one it mounted last.
    tolm::diagnostics::stored_report report;
    tolm::content::vfs::virtual_file_system const mounted(
        data.path() / "game/restricted", data.path() / "game/resource", data.path() / "game/episode", report);
    ASSERT_EQ(mounted.episodes.size(), 2U);
    std::string const last = mounted.episodes[1]->get_episode().get_name() == "Twins" ? "a" : "b";

    run_result const result = run_game(data.path(), {"twins", "test.jkl"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, last + "\nEnding level - success\n");
}

TEST_F(game_program_test, a_missing_level_file_ends_the_run_with_its_diagnostic_and_a_failure_status) {
    data.add_episode("test.gob", one_room_episode("Test Episode", "test.jkl", level_cog("")));

    run_result const result = run_game(data.path(), {"Test Episode", "missing.jkl"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("file 'missing.jkl' not found"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "game: tolm::io::file_not_found_exception\n");
}

TEST_F(game_program_test, a_missing_hud_file_ends_the_start_up_with_its_diagnostic_and_a_failure_status) {
    data.add_episode("test.gob",
                     one_room_episode("Test Episode", "test.jkl", level_cog("    JKEndLevel(1);")));
    ASSERT_TRUE(fs::remove(data.path() / "game/resource/ui/bm/statusleft16.bm"));

    run_result const result = run_game(data.path(), {"Test Episode", "test.jkl"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("file 'statusleft16.bm' not found"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Ending level"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "game: tolm::io::file_not_found_exception\n");
}

TEST_F(game_program_test, without_a_matching_episode_the_level_is_looked_up_in_the_other_data_only) {
    data.add_episode("test.gob",
                     one_room_episode("Test Episode", "test.jkl", level_cog("    JKEndLevel(1);")));

    run_result const result = run_game(data.path(), {"Test Episod", "test.jkl"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("file 'test.jkl' not found"), std::string::npos) << result.out;
}

// The demo as scripts/play runs it without a display: scripts/play-drive in
// an X server of its own (so that no other test's window takes its input)
// starts the game in the demo's folder, walks and activates with key presses, takes a
// screenshot, ends the run and exits with the game's status.
class demo_drive_test : public game_program_test {
protected:
    void SetUp() override {
        game_program_test::SetUp();
        tolm::demo::write_demo_episode(TOLM_DEMO_SOURCES, data.path() / "game/episode/demo.gob");
        fs::create_directories(data.path() / "play");
    }

    // Drives the game on the level; a drive that outlives the limit fails.
    void drive(std::string const& level, std::chrono::seconds limit) {
        result = run(data.path(), bp::search_path("xvfb-run"),
                     {"-a", "-s", "-screen 0 1280x720x24 -noreset", TOLM_PLAY_DRIVE, TOLM_GAME_PROGRAM,
                      data.path().string(), "Tolm Demo", level, (data.path() / "play").string()},
                     limit);
        // Converting the screenshot to raw bytes: 3 a pixel, row by row from the top.
        fs::path const shot = data.path() / "play/screenshot.png";
        if (fs::exists(shot)) {
            fs::path const raw = data.path() / "play/screenshot.rgb";
            bp::system(bp::search_path("convert"), shot.string(), "-depth", "8", "rgb:" + raw.string(),
                       bp::std_in < bp::null);
            screenshot = read_text(raw);
        }
    }

    // The screenshot's colour at window pixel (x, y), y growing downwards.
    std::array<int, 3> pixel(int x, int y) const {
        std::size_t const at = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 3;
        return {static_cast<unsigned char>(screenshot.at(at)), static_cast<unsigned char>(screenshot.at(at + 1)),
                static_cast<unsigned char>(screenshot.at(at + 2))};
    }

    run_result result;
    std::string screenshot;
};

TEST_F(demo_drive_test, the_demo_level_greets_counts_its_timers_and_ends_with_its_window) {
    drive("demo1.jkl", std::chrono::seconds(150));

    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> printed;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        if (!boost::algorithm::starts_with(line, "screenshot: ")) {
            printed.push_back(line);
        }
    }
    // Pressing E at the start activates the switch in front, which answers;
    // the two lines come in this order among the other prints.
    std::vector<std::string> const switched = {"ACTIVATE THING: 7", "The switch clicks"};
    auto const at = std::search(printed.begin(), printed.end(), switched.begin(), switched.end());
    EXPECT_NE(at, printed.end()) << result.out;
    if (at != printed.end()) {
        printed.erase(at, at + 2);
    }
    // The run lasts a few seconds: the greeting, then at least the first of
    // the three one-second ticks, in order.
    ASSERT_GE(printed.size(), 2U) << result.out;
    EXPECT_LE(printed.size(), 4U) << result.out;
    EXPECT_EQ(printed[0], "Welcome to the Tolm demo");
    for (std::size_t i = 1; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i], std::to_string(i));
    }
    EXPECT_NE(result.out.find("screenshot: " + (data.path() / "play/screenshot.png").string()),
              std::string::npos)
        << result.out;
    ASSERT_EQ(screenshot.size(), 1280U * 720U * 3U);

    // The HUD over the level: the status panels are bluish (left) and orange
    // (right) gradients that change only from row to row.
    for (int const x : {5, 30, 53}) {
        EXPECT_EQ(pixel(x, 690), pixel(30, 690)) << x;
        EXPECT_EQ(pixel(1280 - 59 + x, 690), pixel(1250, 690)) << x;
    }
    auto const [left_red, left_green, left_blue] = pixel(30, 690);
    EXPECT_GT(left_blue, left_green);
    EXPECT_GT(left_green, left_red);
    auto const [right_red, right_green, right_blue] = pixel(1250, 690);
    EXPECT_GT(right_red, right_green);
    EXPECT_GT(right_green, right_blue);
}

TEST_F(demo_drive_test, a_game_that_fails_at_start_up_ends_the_drive_at_once_with_its_status) {
    // The window opens and closes again before the drive looks at it.
    drive("missing.jkl", std::chrono::seconds(40));

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("game: tolm::io::file_not_found_exception\n"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(data.path() / "play/screenshot.png"));
}

} // namespace
