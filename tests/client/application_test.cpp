// The client application run in the test process over a data folder: what
// start-up leaves in the frame, what the clear-screen view draws and what
// the print handler writes.
#include "base/diagnostics/stored_report.hpp"
#include "client/action/action_view.hpp"
#include "client/application.hpp"
#include "client/clear_screen_view.hpp"
#include "client/hud_view.hpp"
#include "client/world/level_view.hpp"
#include "data_folder.hpp"
#include "game/world/level_presenter.hpp"
#include "support/x_display.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <sstream>

namespace {

using tolm::client::view_layer;
using tolm::test::level_cog;
using tolm::test::one_room_episode;

// Sends the standard output to a string while it lives.
class captured_output {
public:
    captured_output() : previous(std::cout.rdbuf(text.rdbuf())) {}
    ~captured_output() { std::cout.rdbuf(previous); }

    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

// The application over a data folder's "Test Episode", level "test.jkl",
// with the standard output captured from before it starts.
struct started_application {
    started_application(tolm::test::data_folder const& data, tolm::diagnostics::stored_report& report)
        : files(data.path() / "game/restricted", data.path() / "game/resource", data.path() / "game/episode",
                report),
          app(files, report, "Test Episode", "test.jkl") {
        tolm::test::pin_gl_driver();
    }

    tolm::content::vfs::virtual_file_system files;
    captured_output output;
    tolm::client::application app;
};

class application_test : public ::testing::Test {
protected:
    void SetUp() override { tolm::test::hold_x_display(); }

    tolm::test::data_folder data;
    tolm::diagnostics::stored_report report;
};

TEST_F(application_test, start_up_fills_exactly_layers_0_to_3_and_the_level_view_gets_the_running_level) {
    data.add_episode("test.gob", one_room_episode("Test Episode", "test.jkl",
                                                  level_cog("    SetTimer(0.05);", "    JKEndLevel(1);")));
    started_application s(data, report);

    s.app.run();

    EXPECT_EQ(s.app.get_layers(), (std::vector<view_layer>{view_layer::clear_screen, view_layer::level,
                                                           view_layer::hud, view_layer::action}));
    EXPECT_NE(dynamic_cast<tolm::client::clear_screen_view*>(s.app.get_view(view_layer::clear_screen)),
              nullptr);
    EXPECT_NE(dynamic_cast<tolm::client::hud_view*>(s.app.get_view(view_layer::hud)), nullptr);
    EXPECT_EQ(s.app.get_view(view_layer::action), &s.app.get_action_view());
    // The action view takes its input through the presenter that start-up made.
    EXPECT_NE(s.app.get_action_view().get_input_adapter(), nullptr);

    auto const* level = dynamic_cast<tolm::client::world::level_view*>(s.app.get_view(view_layer::level));
    ASSERT_NE(level, nullptr);
    ASSERT_NE(s.app.get_level_state().current, nullptr);
    EXPECT_EQ(level->presenter, s.app.get_level_state().current.get());
    EXPECT_EQ(level->model, &s.app.get_level_state().current->get_model());

    EXPECT_EQ(s.files.current_episode, s.files.episodes.at(0).get());
    EXPECT_EQ(s.app.get_view_box(), (tolm::math::box<2, int>({0, 0}, {1280, 720})));
    EXPECT_EQ(s.output.str(), "Ending level - success\n");
    EXPECT_EQ(report.get_errors().size(), 0U);
}

TEST_F(application_test, the_window_shows_the_clear_colour_and_every_printed_text_is_a_line_of_its_own) {
    data.add_episode("test.gob",
                     one_room_episode("Test Episode", "test.jkl",
                                      level_cog("    Print(\"one\");\n    Print(\"\");\n    Print(\"two\");\n"
                                                "    SetTimer(0.05);",
                                                "    JKEndLevel(0);")));
    started_application s(data, report);

    s.app.run();

    EXPECT_EQ(s.output.str(), "one\n\ntwo\nEnding level - failure\n");

    // The software driver's buffer swap keeps the back buffer, which holds
    // the last frame shown.
    s.app.get_window().setActive(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::array<unsigned char, 3> pixel{};
    glReadPixels(640, 360, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (std::array<unsigned char, 3>{100, 149, 237}));
}

TEST_F(application_test, closing_the_window_ends_the_run) {
    // Without the close the level would end itself after five seconds.
    data.add_episode("test.gob", one_room_episode("Test Episode", "test.jkl",
                                                  level_cog("    Print(\"started\");\n    SetTimer(5.0);",
                                                            "    JKEndLevel(0);")));
    started_application s(data, report);
    // The message waits in the window's queue until the loop's first poll.
    tolm::test::request_window_close(s.app.get_window().getSystemHandle());

    s.app.run();

    EXPECT_EQ(s.output.str(), "started\n");
}

} // namespace
