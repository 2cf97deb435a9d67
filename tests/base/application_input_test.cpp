/*
 * Drives the application's frame loop with scripted input and checks who receives mouse, keyboard
 * and text input, how window events travel, when a resize remakes the framebuffers and how a
 * change of place swaps presenters. Loop tests fill input.events or input.actions by iteration
 * number, choose the last iteration with close_at, call run and then compare what the adapters,
 * views and log recorded. Iterations count from 0 and the closing one still runs in full, so
 * close_at(2) gives three steps. The place tests do without the loop, since set_place takes effect
 * at once.
 */
#include "base/events/resized.hpp"
#include "base/events/window_focus.hpp"
#include "base/input/passthrough_input_adapter.hpp"
#include "support/frame_harness.hpp"

#include <SFML/System/Sleep.hpp>

#include <optional>

namespace {

using namespace tolm::test;
using box = tolm::math::box<2, int>;
using position = tolm::math::vector<2, int>;
using tolm::utility::event_bus;

using frame_input_test = frame_fixture;

// Turns the pass-through adapter's calls into counts.
class polling_target {
public:
    // The adapter is a template over its target, so these two functions need no base class but
    // must keep their names. The time is ignored because the test compares just the number of
    // calls.
    void handle_mouse_input(tolm::utility::time const&) { ++mouse_inputs; }
    void handle_keyboard_input(tolm::utility::time const&) { ++keyboard_inputs; }
    int mouse_inputs = 0;
    int keyboard_inputs = 0;
};

// One adapter per layer, or none: which wants mouse focus, hides the
// cursor, wants keyboard focus.
struct adapter_setup {
    bool mouse;
    // Counts only for the adapter that takes the mouse; a lower adapter, or one that does not want
    // the mouse, has no say over the cursor.
    bool hide;
    bool keyboard;
};

// One row of the focus test: the adapters on each layer and the layer expected to win each focus.
struct focus_case {
    char const* name;
    // Without a setup the layer still gets a view, but one that has no adapter.
    std::optional<adapter_setup> low;
    std::optional<adapter_setup> middle;
    bool passthrough_high; // the highest layer holds a pass-through adapter
    int mouse_layer;       // 1 low, 2 middle, 3 high, 0 none
    int keyboard_layer;
    std::optional<bool> cursor_visible; // what every step sets, none when no step sets it
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(focus_case const& c, std::ostream* os) {
    *os << c.name;
}

class frame_focus_test : public frame_fixture, public ::testing::WithParamInterface<focus_case> {};

TEST_P(frame_focus_test, the_highest_adapter_that_wants_each_focus_takes_it) {
    focus_case const& c = GetParam();
    // Four slots let a layer's number be used directly as its index. Slots 0 and 3 stay empty, as
    // the high layer is checked through target.
    std::vector<std::unique_ptr<recording_adapter>> adapters(4);
    // The application is given raw pointers to these views. Each view is allocated on its own, so
    // growing the vector does not move those already placed.
    std::vector<std::unique_ptr<recording_view>> views;
    polling_target target;
    tolm::input::passthrough_input_adapter<polling_target> passthrough(target);

    auto add_view = [&](test_layer layer, std::optional<adapter_setup> const& setup) {
        views.push_back(std::make_unique<recording_view>("view"));
        if (setup) {
            adapters[static_cast<std::size_t>(layer)] =
                std::make_unique<recording_adapter>(setup->mouse, setup->hide, setup->keyboard);
            views.back()->adapter = adapters[static_cast<std::size_t>(layer)].get();
        }
        app->set_view(layer, views.back().get());
    };
    add_view(test_layer::low, c.low);
    add_view(test_layer::middle, c.middle);
    // The high layer has a view in every case. Without the pass-through adapter, focus has to fall
    // through it to the layers below.
    views.push_back(std::make_unique<recording_view>("high"));
    if (c.passthrough_high) {
        views.back()->adapter = &passthrough;
    }
    app->set_view(test_layer::high, views.back().get());

    input.mouse_position = {12, 34};
    // Typed in one of the three steps, so the keyboard's holder must end with a single "x",
    // whereas polling is counted in every step.
    input.events[1] = {make_text_event('x')};
    close_at(2);
    app->run();

    int const steps = 3;
    for (int layer = 1; layer <= 2; ++layer) {
        recording_adapter const* adapter = adapters[static_cast<std::size_t>(layer)].get();
        if (adapter == nullptr) {
            continue;
        }
        SCOPED_TRACE(layer);
        // The position reaches each recording adapter in every step, whether or not it holds the
        // mouse focus.
        EXPECT_EQ(adapter->positions, std::vector<position>(steps, position{12, 34}));
        EXPECT_EQ(adapter->mouse_inputs, layer == c.mouse_layer ? steps : 0);
        EXPECT_EQ(adapter->keyboard_inputs, layer == c.keyboard_layer ? steps : 0);
        EXPECT_EQ(adapter->text, layer == c.keyboard_layer ? "x" : "");
    }
    EXPECT_EQ(target.mouse_inputs, c.mouse_layer == 3 ? steps : 0);
    EXPECT_EQ(target.keyboard_inputs, c.keyboard_layer == 3 ? steps : 0);
    if (c.cursor_visible) {
        // The cursor is set again in every step, not just when it changes, hence three equal
        // entries.
        EXPECT_EQ(input.cursor_visible, std::vector<bool>(steps, *c.cursor_visible));
    } else {
        EXPECT_TRUE(input.cursor_visible.empty());
    }
}

// In the second case both adapters want the mouse and the middle one, being higher, takes it; it
// leaves the keyboard to the low one. The cursor stays visible because the middle adapter does not
// hide it, although the low one would. The names become part of the test names, so they must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    frame, frame_focus_test,
    ::testing::Values(focus_case{"passthrough_on_top_takes_everything", adapter_setup{true, false, true},
                                 adapter_setup{true, false, true}, true, 3, 3, false},
                      focus_case{"each_focus_to_the_highest_that_wants_it", adapter_setup{true, true, true},
                                 adapter_setup{true, false, false}, false, 2, 1, true},
                      focus_case{"no_adapter_wants_the_keyboard", adapter_setup{true, true, false},
                                 std::nullopt, false, 1, 0, false},
                      focus_case{"no_adapter_wants_the_mouse", std::nullopt, adapter_setup{false, true, true},
                                 false, 0, 2, std::nullopt},
                      focus_case{"no_adapter_at_all", std::nullopt, std::nullopt, false, 0, 0, std::nullopt}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(frame_input_test, typed_characters_are_cut_to_their_low_byte_and_only_printable_ones_pass) {
    recording_adapter keyboard(false, false, true);
    recording_view view("view");
    view.adapter = &keyboard;
    app->set_view(test_layer::low, &view);

    struct text_case {
        std::uint32_t code;
        char const* passes; // what reaches the adapter
    };
    // The cut comes before the printable test, which passes 32 to 126. 0x141 becomes 0x41 and
    // passes as "A", 0x120 becomes a space, 0x20AC becomes 0xAC and is dropped, and 0x1F600
    // becomes 0 and is dropped.
    std::vector<text_case> const cases = {
        {0x41, "A"}, {0x141, "A"}, {32, " "},  {126, "~"},    {0x17E, "~"}, {127, ""},
        {31, ""},    {0, ""},      {0xE9, ""}, {0x1F600, ""}, {0x20AC, ""}, {0x120, " "},
    };
    // Built in the order of the events, so the comparison also checks that order. Of the twelve
    // characters six pass, giving "AA ~~ ".
    std::string expected;
    for (auto const& c : cases) {
        input.events[0].push_back(make_text_event(c.code));
        expected += c.passes;
    }
    close_at(0);

    app->run();

    EXPECT_EQ(keyboard.text, expected);
}

// Holding the mouse focus does not entitle an adapter to text.
TEST_F(frame_input_test, text_without_an_adapter_that_wants_the_keyboard_is_dropped) {
    recording_adapter mouse_only(true, false, false);
    recording_view view("view");
    view.adapter = &mouse_only;
    app->set_view(test_layer::low, &view);
    input.events[0] = {make_text_event('a'), make_text_event('b')};
    close_at(0);

    app->run();

    EXPECT_EQ(mouse_only.text, "");
}

TEST_F(frame_input_test, focus_events_reach_the_whole_bus_tree) {
    std::vector<bool> seen;
    app->on_startup = [&](event_bus& bus) {
        bus.add_handler<tolm::events::window_focus>(
            [&](tolm::events::window_focus& focus) { seen.push_back(focus.has_focus); });
    };
    app->set_place(test_place{1});
    // The mouse and key events are there to show that they produce no focus event: two of the four
    // events count.
    input.events[0] = {make_event(sf::Event::LostFocus), make_event(sf::Event::GainedFocus),
                       make_event(sf::Event::MouseMoved), make_event(sf::Event::KeyPressed)};
    close_at(0);

    app->run();

    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The presenter's handler hears both events too, although they are not fired on its own bus.
    EXPECT_EQ(std::count(log.begin(), log.end(), "focus seen by 1"), 2);
}

TEST_F(frame_input_test, the_mouse_position_is_scaled_from_the_window_to_the_view) {
    app->forced_view_size = box({0, 0}, {640, 360});
    recording_adapter adapter(true, false, false);
    recording_view view("view");
    view.adapter = &adapter;
    app->set_view(test_layer::low, &view);
    // The window is 1280 by 720 and the view half that, so 101 becomes 50.5 and -51 becomes -25.5.
    // The expected (50, -25) shows truncation toward zero; rounding down would give -26.
    input.mouse_position = {101, -51};
    close_at(0);

    app->run();

    ASSERT_EQ(adapter.positions.size(), 1U);
    EXPECT_EQ(adapter.positions[0], (position{50, -25}));
    EXPECT_EQ(view.resizes.back(), box({0, 0}, {640, 360}));
}

// A resize event, and whether the window's size really changed before it.
struct resize_case {
    char const* name;
    // Without a value the event arrives while the window keeps its size.
    std::optional<sf::Vector2u> new_window_size;
    box expected_view_size;
};

void PrintTo(resize_case const& c, std::ostream* os) {
    *os << c.name;
}

class frame_resize_test : public frame_fixture, public ::testing::WithParamInterface<resize_case> {};

TEST_P(frame_resize_test, remakes_the_targets_only_when_the_size_changed) {
    resize_case const& c = GetParam();
    std::vector<box> resized;
    app->on_startup = [&](event_bus& bus) {
        bus.add_handler<tolm::events::resized>(
            [&](tolm::events::resized& event) { resized.push_back(event.view_size); });
    };
    recording_view low("low", &log);
    recording_view high("high", &log);
    // Placed in the opposite order to the layers, so that the expected "resize low" before "resize
    // high" proves that layer order decides.
    app->set_view(test_layer::high, &high);
    app->set_view(test_layer::low, &low);

    if (c.new_window_size) {
        input.actions[1] = [&] {
            app->get_window().setSize(*c.new_window_size);
            // The server applies the new size before the frame asks for it.
            for (int i = 0; i < 100 && app->get_window().getSize() != *c.new_window_size; ++i) {
                // Waits at most 100 times 10 ms, about a second. If the size has still not
                // changed, the test goes on and the expectations below fail.
                sf::sleep(sf::milliseconds(10));
            }
        };
    }
    sf::Vector2u const size = c.new_window_size.value_or(sf::Vector2u(1280, 720));
    input.events[1] = {make_resize_event(size.x, size.y)};
    close_at(2);
    // Drops the entries made while placing the views, so that the log positions used below count
    // from the start of the run.
    log.clear();

    app->run();

    bool const changed = c.new_window_size.has_value();
    // Each view was resized once as it was placed, before the loop.
    // The event comes in iteration 1, before its draw.
    ASSERT_EQ(low.framebuffers.size(), 3U);
    // Entry 0 was drawn before the event and entry 1 after it, so they differ exactly when the
    // size changed. The next line checks that the new target is then kept.
    EXPECT_EQ(low.framebuffers[0] != low.framebuffers[1], changed);
    EXPECT_EQ(low.framebuffers[1], low.framebuffers[2]);
    EXPECT_EQ(low.target_sizes[1], c.expected_view_size);
    EXPECT_EQ(low.draw_sizes[1], c.expected_view_size);
    if (changed) {
        EXPECT_EQ(resized, std::vector<box>{c.expected_view_size});
        ASSERT_EQ(low.resizes.size(), 3U);
        EXPECT_EQ(low.resizes[2], c.expected_view_size);
        EXPECT_EQ(high.resizes.size(), 3U);
        // Four entries of the run come before the event's resizes, so those stand at positions 4
        // and 5.
        std::vector<std::string> const second_resize(log.begin() + 4, log.begin() + 6);
        EXPECT_EQ(second_resize, (std::vector<std::string>{"resize low", "resize high"}));
    } else {
        // An event that repeats the current size is not passed on to the bus, and the views keep
        // the two resizes they already had.
        EXPECT_TRUE(resized.empty());
        EXPECT_EQ(low.resizes.size(), 2U);
        EXPECT_EQ(high.resizes.size(), 2U);
    }
}

INSTANTIATE_TEST_SUITE_P(
    frame, frame_resize_test,
    ::testing::Values(resize_case{"to_the_same_size", std::nullopt, box({0, 0}, {1280, 720})},
                      resize_case{"to_a_new_size", sf::Vector2u(640, 360), box({0, 0}, {640, 360})}),
    [](auto const& info) { return std::string(info.param.name); });

// A sequence of place switches: the place numbers (negative: the mapper
// makes no presenter), whether presenters may stop, and the log it leaves.
// The mapper fires a focus event as it maps: the previous presenter's bus is
// gone by then, so the presenter being replaced does not see it.
struct place_case {
    char const* name;
    std::vector<int> places;
    // When false, the first presenter stays and later places are not even mapped.
    bool stoppable;
    std::vector<std::string> log;
};

void PrintTo(place_case const& c, std::ostream* os) {
    *os << c.name;
}

class frame_place_test : public frame_fixture, public ::testing::WithParamInterface<place_case> {};

TEST_P(frame_place_test, switches_presenters_as_can_stop_allows) {
    place_case const& c = GetParam();
    mapper.stoppable = c.stoppable;
    // Has to be set before the first set_place, since the mapper fires on this bus while it maps.
    mapper.announce_on = &app->get_event_bus();
    for (int place : c.places) {
        app->set_place(test_place{place});
    }
    // Only the current presenter's bus is still under the root.
    app->get_event_bus().fire_event(tolm::events::window_focus{true});

    EXPECT_EQ(log, c.log);
}

// In the second case the old presenter is stopped before the new place is mapped but destroyed
// after it. The mapper's focus event falls between the two, and the absence of "focus seen by 1"
// there shows that the old bus is already detached. In the last case place -1 still removes
// presenter 1, so place 2 finds nothing to stop.
INSTANTIATE_TEST_SUITE_P(
    frame, frame_place_test,
    ::testing::Values(
        place_case{"first_place_stops_nothing", {1}, true, {"map 1", "start 1", "focus seen by 1"}},
        place_case{"a_stoppable_presenter_is_replaced",
                   {1, 2},
                   true,
                   {"map 1", "start 1", "stop 1", "map 2", "destroy 1", "start 2", "focus seen by 2"}},
        place_case{
            "a_presenter_that_cannot_stop_stays", {1, 2, 3}, false, {"map 1", "start 1", "focus seen by 1"}},
        place_case{
            "a_place_without_presenter_leaves_none",
            {1, -1, 2},
            true,
            {"map 1", "start 1", "stop 1", "map -1", "destroy 1", "map 2", "start 2", "focus seen by 2"}}),
    [](auto const& info) { return std::string(info.param.name); });

// Checks the upward direction: an event fired on the presenter's bus reaches the root's handler as
// well as the presenter's own, once each.
TEST_F(frame_input_test, the_presenter_bus_hangs_under_the_root) {
    int root_seen = 0;
    app->get_event_bus().add_handler<tolm::events::window_focus>(
        [&](tolm::events::window_focus&) { ++root_seen; });
    app->set_place(test_place{1});

    mapper.last->bus->fire_event(tolm::events::window_focus{true});

    EXPECT_EQ(root_seen, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "focus seen by 1"), 1);
}

} // namespace
