/*
 * Runs the frame's main loop from startup to close with a scripted clock and scripted input, then
 * checks event order, step counts, times, view placement, window pixels and the release of GL
 * objects. A test first sets its script (views, startup callback, frame durations, closing
 * iteration), then calls run(), which returns once a close goes through or lets an exception out.
 * What the fixture and the views recorded in between is compared afterwards. Iterations count from
 * 0, so close_at(2) gives three of them. Scripted durations are microseconds, game times are
 * milliseconds, and one update step covers 16 ms.
 */
#include "base/content/assets/shader.hpp"
#include "base/events/exit.hpp"
#include "base/events/exiting.hpp"
#include "base/events/terminated.hpp"
#include "support/frame_harness.hpp"

#include <SFML/Window/Context.hpp>

#include <array>
#include <numeric>

namespace {

using namespace tolm::test;
using box = tolm::math::box<2, int>;
using tolm::utility::event_bus;

using frame_test = frame_fixture;

// Reads from whatever framebuffer and read buffer are bound in the current context, so the caller
// must select them first. As usual in GL, y counts upwards from the bottom row. If the read fails
// the pixel stays black, which matches neither colour the test expects.
std::array<unsigned char, 3> read_window_pixel(int x, int y) {
    std::array<unsigned char, 3> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST_F(frame_test, draws_every_view_into_the_off_screen_target_and_shows_it_through_the_screen_shader) {
    recording_view background("background", &log);
    recording_view corner("corner", &log);
    // Red everywhere, then green over the lower right quarter: a copy that
    // flipped or shifted the image would move the green.
    background.drawing = [] {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    corner.drawing = [] {
        glEnable(GL_SCISSOR_TEST);
        // Covers x 640 to 1279 and y 0 to 359, counted from the lower left corner. glClear obeys
        // the scissor, so the red outside this rectangle survives.
        glScissor(640, 0, 640, 360);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor test is context state that outlives this callback; left on, it would also
        // clip whatever the same context draws next.
        glDisable(GL_SCISSOR_TEST);
    };
    // The higher layer is placed first on purpose: the expected log has the background first, so
    // the order comes from the layers and not from the calls.
    app->set_view(test_layer::high, &corner);
    app->set_view(test_layer::low, &background);
    close_at(0);
    // Placing a view already resizes it once, so those entries are dropped and the log holds only
    // what run() causes.
    log.clear();

    app->run();

    EXPECT_EQ(log, (std::vector<std::string>{"resize background", "resize corner", "draw background",
                                             "draw corner"}));
    ASSERT_EQ(background.framebuffers.size(), 1U);
    // Name 0 is the window's own framebuffer, so a non-zero name shows that the view drew off
    // screen.
    EXPECT_NE(background.framebuffers[0], 0U);
    EXPECT_EQ(background.bound_framebuffers[0], background.framebuffers[0]);
    EXPECT_EQ(background.draw_sizes[0], box({0, 0}, {1280, 720}));
    EXPECT_EQ(background.target_sizes[0], box({0, 0}, {1280, 720}));

    // What the window shows: the software driver's buffer swap copies the
    // back buffer to the window and keeps it, while its front buffer cannot
    // be read back.
    app->get_window().setActive(true);
    // The pixels must come from the window and not from the off-screen target, so framebuffer 0 is
    // bound before the reads.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    std::array<unsigned char, 3> const red{255, 0, 0};
    std::array<unsigned char, 3> const green{0, 255, 0};
    EXPECT_EQ(read_window_pixel(100, 100), red);
    EXPECT_EQ(read_window_pixel(100, 600), red);
    EXPECT_EQ(read_window_pixel(1000, 600), red);
    EXPECT_EQ(read_window_pixel(1000, 100), green);
    // The last three reads sit on the edges of the green area: column 640 is its first and 639
    // lies just outside, while row 360 is the first one above it. A copy shifted by a single pixel
    // to the right, to the left or upwards fails one of them.
    EXPECT_EQ(read_window_pixel(640, 0), green);
    EXPECT_EQ(read_window_pixel(639, 0), red);
    EXPECT_EQ(read_window_pixel(640, 360), red);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(frame_test, startup_receives_the_root_bus_and_the_frame_content_manager) {
    close_at(0);
    app->run();

    EXPECT_EQ(app->startup_bus, &app->get_event_bus());
    // Stops the test on a mismatch, because the pointer is dereferenced next. Ids start at 0, so
    // the two stages hold 0 and 1 and the shader gets 2.
    ASSERT_EQ(app->startup_content, &app->get_content_manager());
    // The screen shader is in the frame's manager, after its two stages.
    EXPECT_EQ(app->startup_content->load_id<tolm::content::assets::shader>("screen.glsl"), 2);
    EXPECT_EQ(clock.starts, 1);
    EXPECT_EQ(app->shutdowns, 0);
}

TEST_F(frame_test, a_close_event_fires_exiting_then_terminated_and_run_returns_after_that_iteration) {
    // These handlers are added during startup, after the frame has added its own exit handler.
    // That one fires exiting and terminated from inside the exit event, so both are logged before
    // the exit handler below gets its turn.
    app->on_startup = [this](event_bus& bus) {
        bus.add_handler<tolm::events::exit>([this](tolm::events::exit&) { log.push_back("exit"); });
        bus.add_handler<tolm::events::exiting>([this](tolm::events::exiting&) { log.push_back("exiting"); });
        bus.add_handler<tolm::events::terminated>(
            [this](tolm::events::terminated&) { log.push_back("terminated"); });
    };
    recording_view view("view");
    app->set_view(test_layer::low, &view);
    // 32000 microseconds are two whole steps of 16 ms, so three iterations give the six updates
    // expected below.
    clock.after = 32000;
    close_at(2);

    app->run();

    // The frame's exit handler is the first one of its type.
    EXPECT_EQ(log, (std::vector<std::string>{"exiting", "terminated", "exit"}));
    EXPECT_EQ(input.iteration, 3);
    // The closing iteration still drew its frame and ran its two due steps.
    EXPECT_EQ(view.draw_times.size(), 3U);
    EXPECT_EQ(app->updates.size(), 6U);
}

TEST_F(frame_test, a_cancelled_exiting_keeps_the_loop_running) {
    int cancels_left = 1;
    app->on_startup = [&](event_bus& bus) {
        bus.add_handler<tolm::events::exiting>([&](tolm::events::exiting& exiting) {
            log.push_back("exiting");
            // Only the first close is cancelled: iteration 1 logs exiting without terminated, and
            // iteration 4 logs both. The loop thus ends after five iterations.
            if (cancels_left > 0) {
                --cancels_left;
                exiting.cancel = true;
            }
        });
        bus.add_handler<tolm::events::terminated>(
            [this](tolm::events::terminated&) { log.push_back("terminated"); });
    };
    close_at(1);
    close_at(4);

    app->run();

    EXPECT_EQ(log, (std::vector<std::string>{"exiting", "exiting", "terminated"}));
    EXPECT_EQ(input.iteration, 5);
}

TEST_F(frame_test, an_exception_from_startup_leaves_run) {
    app->on_startup = [](event_bus&) { throw std::runtime_error("startup"); };
    EXPECT_THROW(app->run(), std::runtime_error);
}

// Frame durations in microseconds and the steps each iteration must run.
struct timing_case {
    char const* name;
    std::vector<std::int64_t> frames;
    std::vector<int> steps;
};

// GoogleTest finds this overload through the namespace of timing_case, so it must stay in the same
// one. Failures then show the case name instead of raw bytes.
void PrintTo(timing_case const& c, std::ostream* os) {
    *os << c.name;
}

std::vector<timing_case> timing_cases() {
    // 32 frames of 500 microseconds make one 16000 microsecond step, so steps fall due at indices
    // 31 and 63 and nowhere else.
    std::vector<int> half_millisecond_steps(64, 0);
    half_millisecond_steps[31] = 1;
    half_millisecond_steps[63] = 1;
    // Time left over after whole steps carries into the next frame. In the stall case 100000 gives
    // six steps and leaves 4000, which the next 12000 fills up to a seventh. At sixty hertz each
    // frame leaves 667, and six of them add up to 4002, too little for an extra step.
    return {
        // Frames shorter than a millisecond still add up.
        {"half_millisecond_frames", std::vector<std::int64_t>(64, 500), half_millisecond_steps},
        {"remainder_below_a_millisecond_is_kept", {15999, 1, 15999, 1}, {0, 1, 0, 1}},
        {"a_stall_runs_every_step_that_fits", {100000, 12000}, {6, 1}},
        {"below_one_tick_runs_no_step", {15000, 1000, 16000}, {0, 1, 1}},
        {"sixty_hertz", {16667, 16667, 16667, 16667, 16667, 16667}, {1, 1, 1, 1, 1, 1}},
    };
}

class frame_timing_test : public frame_fixture, public ::testing::WithParamInterface<timing_case> {};

TEST_P(frame_timing_test, runs_one_step_per_whole_tick_of_real_time) {
    timing_case const& c = GetParam();
    clock.frames.assign(c.frames.begin(), c.frames.end());
    std::vector<int> steps(c.frames.size(), 0);
    // at() throws if an update arrives in an iteration beyond the scripted frames, so a loop that
    // runs too long cannot write past the vector.
    app->on_update = [&] { ++steps.at(static_cast<std::size_t>(input.current_iteration())); };
    // Iterations count from 0, so closing at size - 1 gives exactly one iteration per scripted
    // duration.
    close_at(static_cast<int>(c.frames.size()) - 1);

    app->run();

    EXPECT_EQ(steps, c.steps);
}

// The case name becomes part of the test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(frame, frame_timing_test, ::testing::ValuesIn(timing_cases()),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(frame_test, every_step_gets_sixteen_milliseconds_after_the_game_clock) {
    app->set_place(test_place{1});
    // 40 ms hold two steps and leave 8 ms; with the next 10 ms that makes 18, enough for one more.
    // Steps within one iteration share the same start, so the spans are 40 to 56 twice, then 50 to
    // 66.
    clock.frames = {40000, 10000};
    close_at(1);

    app->run();

    // 40 ms: two steps at game time 40; 50 ms: one more at 50.
    ASSERT_EQ(app->updates.size(), 3U);
    std::vector<std::uint32_t> previous;
    for (auto const& time : app->updates) {
        previous.push_back(time.get_span().get_start().milliseconds);
        EXPECT_EQ(time.get_current().milliseconds, time.get_span().get_start().milliseconds + 16);
        // The comparison is exact: a value computed as float and widened to double would differ
        // from 0.016.
        EXPECT_EQ(time.get_elapsed_seconds(), 0.016);
    }
    EXPECT_EQ(previous, (std::vector<std::uint32_t>{40, 40, 50}));
    ASSERT_EQ(mapper.last->updates.size(), 3U);
    EXPECT_EQ(mapper.last->updates[2].get_current(), app->updates[2].get_current());
    EXPECT_EQ(app->update_sizes[0], box({0, 0}, {1280, 720}));
}

TEST_F(frame_test, the_draw_time_reads_the_game_clock) {
    recording_view view("view");
    app->set_view(test_layer::low, &view);
    // The first draw comes before any duration has been added and reads 0; the later ones read 5
    // and 5 + 7 = 12.
    clock.frames = {5000, 7000};
    close_at(2);

    app->run();

    ASSERT_EQ(view.draw_times.size(), 3U);
    EXPECT_EQ(view.draw_times[0].get_current().milliseconds, 0U);
    EXPECT_EQ(view.draw_times[1].get_current().milliseconds, 5U);
    EXPECT_EQ(view.draw_times[2].get_current().milliseconds, 12U);
}

TEST_F(frame_test, gl_objects_of_the_frame_are_released_while_its_context_exists) {
    recording_view view("view");
    app->set_view(test_layer::low, &view);
    close_at(0);
    app->run();

    GLuint const program =
        app->get_content_manager().load<tolm::content::assets::shader>("screen.glsl").get_id();
    ASSERT_EQ(view.textures.size(), 1U);
    GLuint const colour_texture = view.textures[0];

    // A context that shares the window's objects, not current while the frame goes.
    sf::Context observer;
    // A new sf::Context becomes current in the thread that creates it, so it is released here
    // before the window's context takes over.
    observer.setActive(false);
    ASSERT_TRUE(app->get_window().setActive(true));
    // Both names must be live beforehand, otherwise the negative checks at the end would pass
    // without showing any release.
    ASSERT_TRUE(glIsProgram(program));
    ASSERT_TRUE(glIsTexture(colour_texture));

    app.reset();

    // The window's context went away with the app, and GL queries need a current context, so the
    // sharing one answers them.
    ASSERT_TRUE(observer.setActive(true));
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsTexture(colour_texture));
}

} // namespace

TEST_F(frame_test,
       placing_a_view_resizes_it_to_the_current_view_box_and_the_frame_tells_what_each_layer_holds) {
    recording_view early("early");
    recording_view during_startup("during startup");
    recording_view in_loop("in loop");
    recording_view replaced("replaced");
    app->set_view(test_layer::low, &early);
    app->set_view(test_layer::clear, &replaced);
    app->on_startup = [&](event_bus&) {
        app->set_view(test_layer::middle, &during_startup);
        app->set_view(test_layer::clear, nullptr);
    };
    // Runs in iteration 1, after the loop has resized the views to the window, so this view never
    // sees the empty box.
    input.actions[1] = [&] { app->set_view(test_layer::high, &in_loop); };
    close_at(1);

    EXPECT_EQ(app->get_view_box(), box());
    EXPECT_EQ(app->get_view(test_layer::low), &early);
    EXPECT_EQ(app->get_view(test_layer::high), nullptr);

    app->run();

    // Before the loop the box is empty; the loop resizes every view to the
    // window, and a view placed in the loop gets the window's box at once.
    box const window({0, 0}, {1280, 720});
    EXPECT_EQ(early.resizes, (std::vector<box>{box(), window}));
    EXPECT_EQ(during_startup.resizes, (std::vector<box>{box(), window}));
    EXPECT_EQ(in_loop.resizes, std::vector<box>{window});
    EXPECT_EQ(replaced.resizes, std::vector<box>{box()});
    EXPECT_TRUE(replaced.draw_times.empty());
    EXPECT_EQ(app->get_view_box(), window);

    EXPECT_EQ(app->get_layers(),
              (std::vector<test_layer>{test_layer::low, test_layer::middle, test_layer::high}));
    EXPECT_EQ(app->get_view(test_layer::clear), nullptr);
    EXPECT_EQ(app->get_view(test_layer::middle), &during_startup);
    EXPECT_EQ(app->get_view(test_layer::high), &in_loop);
}
