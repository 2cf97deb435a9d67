/*
 * Checks how a view turns device state into widget events: which widget is under the cursor, who
 * has the keyboard focus, and what each is told and in which order. Probes with hand-set boxes
 * write their events to one log, and a test steps the view and compares what take() returns.
 * Hover, button and key events all come from comparing a step with the state stored before it, so
 * several tests are about when that stored state is left alone.
 */
#include "gui_widgets.hpp"
#include "support/gui_harness.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <functional>
#include <map>

namespace {

using namespace tolm::gui;
using tolm::test::container;
using tolm::test::probe;
using box = tolm::math::box<2, int>;
using point = tolm::math::vector<2, int>;
using log_t = std::vector<std::string>;

class gui_input_test : public tolm::test::gui_test {
protected:
    void SetUp() override {
        gui_test::SetUp();
        // Stops here if the base set-up failed, before the view is used.
        ASSERT_FALSE(HasFatalFailure());
        view->resize(box({0, 0}, {200, 100}));
    }

    // A probe at a fixed box; layout is not run again, so the box stays.
    probe& add_probe(widget& parent, std::string name, box const& at, bool mouse = true,
                     bool keyboard = false) {
        // All probes of a test share the fixture's log, so the order between widgets is kept.
        probe& p = view->add_child<probe>(parent, std::move(name), log, mouse, keyboard);
        p.position = at;
        return p;
    }

    // What the steps logged since the last call.
    log_t take() {
        log_t taken;
        // Swapping with an empty vector hands over the entries and clears the log in one go, so
        // each check sees just the events since the last.
        taken.swap(log);
        return taken;
    }

    // Searches from the root, starting with the root's own depth. The result is "none" for no
    // widget and "?" for one that is not a probe, so a wrong hit on another kind of widget cannot
    // pass as a miss.
    std::string hit(point const& p) {
        widget* const found =
            view->get_mouse_over_widget(p, view->get_root(), view->get_root().depth_offset).first;
        auto const* named = dynamic_cast<probe*>(found);
        return found == nullptr ? "none" : named != nullptr ? named->name : "?";
    }

    log_t log;
};

// Both the near and the far edges count, so this box catches 11 by 11 points, and neighbours that
// share an edge overlap there.
TEST_F(gui_input_test, containment_includes_all_four_edges) {
    add_probe(view->get_root(), "a", box({10, 10}, {20, 20}));
    struct case_t {
        point p;
        bool inside;
    };
    case_t const cases[] = {
        {{10, 10}, true}, {{20, 20}, true},  {{10, 20}, true}, {{20, 10}, true},  {{15, 15}, true},
        {{9, 15}, false}, {{21, 15}, false}, {{15, 9}, false}, {{15, 21}, false}, {{21, 21}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(hit(c.p), c.inside ? "a" : "none") << c.p.x() << "," << c.p.y();
    }
}

// A tree, the point tested, and the name of the widget found.
struct hit_case {
    char const* name;
    // Receives a function for adding probes rather than the fixture itself, which does not exist
    // yet when the table is built.
    std::function<void(tolm::gui::gui_view&, std::function<probe&(widget&, std::string, box, bool)> const&)>
        build;
    point at;
    char const* expected;
};

// Makes a failing case show its name; the std::function inside has no useful printed form.
void PrintTo(hit_case const& c, std::ostream* os) {
    *os << c.name;
}

// Each tree is built so that breaking the rule in the case's name would find another widget or
// none. The point {30, 30} used by the first three lies in both siblings, 0 to 50 and 25 to 75, so
// depth or order alone decides.
hit_case const hit_cases[] = {
    {"of equal depths the earlier added sibling",
     [](gui_view& view, auto const& add) {
         add(view.get_root(), "first", box({0, 0}, {50, 50}), true);
         add(view.get_root(), "second", box({25, 25}, {75, 75}), true);
     },
     {30, 30},
     "first"},
    {"the deeper sibling whenever it was added",
     [](gui_view& view, auto const& add) {
         add(view.get_root(), "first", box({0, 0}, {50, 50}), true);
         add(view.get_root(), "second", box({25, 25}, {75, 75}), true).depth_offset = 2;
     },
     {30, 30},
     "second"},
    {"a lower depth offset loses",
     [](gui_view& view, auto const& add) {
         add(view.get_root(), "first", box({0, 0}, {50, 50}), true).depth_offset = -3;
         add(view.get_root(), "second", box({25, 25}, {75, 75}), true);
     },
     {30, 30},
     "second"},
    {"a widget that wants the mouse shadows its children",
     [](gui_view& view, auto const& add) {
         probe& outer = add(view.get_root(), "outer", box({0, 0}, {50, 50}), true);
         // Even a depth of 100 does not help, because the search never enters the children of a
         // widget that takes the mouse itself.
         add(outer, "inner", box({10, 10}, {20, 20}), true).depth_offset = 100;
     },
     {15, 15},
     "outer"},
    {"the children of a widget that does not want the mouse are searched",
     [](gui_view& view, auto const& add) {
         probe& outer = add(view.get_root(), "outer", box({0, 0}, {50, 50}), false);
         add(outer, "inner", box({10, 10}, {20, 20}), true);
     },
     {15, 15},
     "inner"},
    {"a hidden subtree is not hit",
     [](gui_view& view, auto const& add) {
         add(view.get_root(), "below", box({0, 0}, {50, 50}), true);
         probe& hidden = add(view.get_root(), "hidden", box({0, 0}, {50, 50}), false);
         hidden.visible = false;
         // At depth 10 this would win over the widget below if the search entered the hidden
         // parent.
         add(hidden, "inner", box({10, 10}, {20, 20}), true).depth_offset = 10;
     },
     {15, 15},
     "below"},
    {"a child that overflows its parent is found outside it",
     [](gui_view& view, auto const& add) {
         probe& parent = add(view.get_root(), "parent", box({0, 0}, {20, 20}), false);
         // The point {100, 80} is far outside the parent, which ends at 20, so children must be
         // searched even where the parent does not contain the point.
         add(parent, "overflow", box({15, 15}, {120, 90}), true);
     },
     {100, 80},
     "overflow"},
    {"nothing that wants the mouse",
     [](gui_view& view, auto const& add) {
         add(view.get_root(), "plain", box({0, 0}, {50, 50}), false);
     },
     {10, 10},
     "none"},
};

class gui_hit_test : public gui_input_test, public ::testing::WithParamInterface<hit_case> {};

TEST_P(gui_hit_test, the_mouse_over_widget_is_found) {
    hit_case const& c = GetParam();
    // The return type has to be spelled out: a deduced one would drop the reference, and the
    // changes a case makes to depth or visibility would go to a copy.
    c.build(*view, [&](widget& parent, std::string name, box at, bool mouse) -> probe& {
        return add_probe(parent, std::move(name), at, mouse);
    });
    EXPECT_EQ(hit(c.at), c.expected);
}

INSTANTIATE_TEST_SUITE_P(trees, gui_hit_test, ::testing::ValuesIn(hit_cases));

// The widget under the cursor is looked up anew on every step, so hiding, showing or moving a
// widget is noticed without any mouse movement. Moving within one widget logs nothing, and the old
// widget hears "out" before the new one hears "over".
TEST_F(gui_input_test, hovering_sends_out_then_over_and_notices_changes_under_a_still_cursor) {
    probe& a = add_probe(view->get_root(), "a", box({0, 0}, {50, 50}));
    add_probe(view->get_root(), "b", box({60, 0}, {100, 50}));

    step({10, 10});
    EXPECT_EQ(take(), (log_t{"a over"}));
    step({20, 20});
    EXPECT_EQ(take(), log_t{});
    step({70, 10});
    EXPECT_EQ(take(), (log_t{"a out", "b over"}));
    step({150, 90});
    EXPECT_EQ(take(), (log_t{"b out"}));
    EXPECT_EQ(view->get_mouse_over_widget(), nullptr);

    step({10, 10});
    a.visible = false;
    // No new position is given, so the cursor stays at {10, 10} for this and the following steps.
    step();
    a.visible = true;
    step();
    a.position = box({100, 100}, {110, 110});
    step();
    EXPECT_EQ(take(), (log_t{"a over", "a out", "a over", "a out"}));
}

// Positions are relative to the widget's corner: {15, 26} in a box that starts at {10, 20} is 5,6.
// The focus is gained after the press is delivered, and the second press on the same widget brings
// no second "gain".
TEST_F(gui_input_test, presses_and_releases_go_to_the_widget_under_the_cursor_relative_to_its_corner) {
    add_probe(view->get_root(), "a", box({10, 20}, {50, 50}));
    add_probe(view->get_root(), "b", box({60, 20}, {100, 50}));

    step({15, 26});
    take();
    devices.buttons = {sf::Mouse::Right};
    step();
    devices.buttons = {};
    step();
    EXPECT_EQ(take(), (log_t{"a down 5,6 b1", "a gain", "a up 5,6 b1"}));

    // Pressed on a, released on b: the release goes to b.
    devices.buttons = {sf::Mouse::Left, sf::Mouse::XButton2};
    step();
    // The cursor moves with both buttons still held, so this step only changes the hover.
    step({62, 21});
    devices.buttons = {};
    step();
    // Several buttons that change in one step are reported in the order of their numbers, here 0
    // before 4.
    EXPECT_EQ(take(),
              (log_t{"a down 5,6 b0", "a down 5,6 b4", "a out", "b over", "b up 2,1 b0", "b up 2,1 b4"}));
}

TEST_F(gui_input_test, the_keyboard_focus_follows_every_press_and_a_press_on_nothing_clears_it) {
    add_probe(view->get_root(), "a", box({0, 0}, {50, 50}), true, true);
    // Takes the mouse but not the keyboard: a press still gives it the focus.
    add_probe(view->get_root(), "b", box({60, 0}, {100, 50}), true, false);

    auto click = [&](point const& at, int button) {
        devices.buttons = {button};
        step(at);
        devices.buttons = {};
        step();
    };
    click({10, 10}, sf::Mouse::Left);
    EXPECT_EQ(view->get_keyboard_focus_widget(), &dynamic_cast<probe&>(*view->get_mouse_over_widget()));
    // A press on the widget that already has the focus sends neither "lost" nor "gain".
    click({10, 10}, sf::Mouse::Middle);
    click({70, 10}, sf::Mouse::Left);
    EXPECT_TRUE(view->get_input_adapter()->wants_keyboard_focus());
    click({150, 90}, sf::Mouse::Right);
    // On a change of focus the new widget first gets its press, then the old one hears "lost",
    // then the new one "gain". The press on nothing logs only the loss of hover and focus, as no
    // widget is there to receive it.
    EXPECT_EQ(take(), (log_t{"a over", "a down 10,10 b0", "a gain", "a up 10,10 b0", "a down 10,10 b2",
                             "a up 10,10 b2", "a out", "b over", "b down 10,10 b0", "a lost", "b gain",
                             "b up 10,10 b0", "b out", "b lost"}));
    EXPECT_EQ(view->get_keyboard_focus_widget(), nullptr);
    EXPECT_FALSE(view->get_input_adapter()->wants_keyboard_focus());
    EXPECT_FALSE(view->get_input_adapter()->wants_mouse_focus());

    // Without a focus widget keys and text reach no one.
    devices.keys = {sf::Keyboard::A};
    step();
    type('x');
    EXPECT_EQ(take(), log_t{});
}

TEST_F(gui_input_test, keys_and_text_go_to_the_focus_widget_with_the_modifiers_of_the_step) {
    add_probe(view->get_root(), "a", box({0, 0}, {50, 50}), true, true);
    add_probe(view->get_root(), "b", box({60, 0}, {100, 50}), true, true);
    devices.buttons = {sf::Mouse::Left};
    step({70, 10});
    devices.buttons = {};
    // Releases over a, so that hover and focus are on different widgets from here on.
    step({10, 10});
    take();

    // The cursor is over a, but b has the focus.
    devices.keys = {sf::Keyboard::B, sf::Keyboard::LShift};
    step();
    type('q');
    devices.keys = {sf::Keyboard::B, sf::Keyboard::RControl, sf::Keyboard::LAlt};
    step();
    devices.keys = {sf::Keyboard::RAlt};
    step();
    devices.keys = {};
    step();
    std::string const b = std::to_string(sf::Keyboard::B);
    std::string const lshift = std::to_string(sf::Keyboard::LShift);
    std::string const rcontrol = std::to_string(sf::Keyboard::RControl);
    std::string const lalt = std::to_string(sf::Keyboard::LAlt);
    std::string const ralt = std::to_string(sf::Keyboard::RAlt);
    // Within a step, changes are reported in ascending order of key number, with ups and downs
    // mixed. Each carries the modifiers held in that step, not those at the time the key went
    // down: the release of left shift says "control alt" and no longer "shift". B, still held in
    // the second step, sends nothing there.
    EXPECT_EQ(take(), (log_t{"b key down " + b + " shift", "b key down " + lshift + " shift", "b text q",
                             "b key up " + lshift + " control alt", "b key down " + lalt + " control alt",
                             "b key down " + rcontrol + " control alt", "b key up " + b + " alt",
                             "b key up " + lalt + " alt", "b key up " + rcontrol + " alt",
                             "b key down " + ralt + " alt", "b key up " + ralt}));
}

TEST_F(gui_input_test, a_held_key_repeats_after_half_a_second_then_about_every_twentieth_of_a_second) {
    add_probe(view->get_root(), "a", box({0, 0}, {50, 50}), true, true);
    devices.buttons = {sf::Mouse::Left};
    step({10, 10});
    devices.buttons = {};
    step();
    take();

    devices.keys = {sf::Keyboard::Left};
    std::vector<int> down_steps;
    // Step 0 is the press itself. The loop ends at step 40, or 640 ms, before the first step past
    // 650 ms could bring another repeat.
    for (int s = 0; s <= 40; ++s) {
        step();
        // take() also empties the log, so each step is judged by its own events alone.
        if (!take().empty()) {
            down_steps.push_back(s);
        }
    }
    // 32 steps of 16 ms are 0.512 s held.
    EXPECT_EQ(down_steps, (std::vector<int>{0, 32, 35, 38}));
    devices.keys = {};
    step();
    // A second step after the release shows that the repeat has stopped and that the release is
    // reported once.
    step();
    EXPECT_EQ(take(), (log_t{"a key up " + std::to_string(sf::Keyboard::Left)}));
}

// Keys are compared with their stored state only while a widget has the focus. C is therefore
// still stored as up when the focus arrives and goes down one step later, although it has been
// held since the first step.
TEST_F(gui_input_test, a_key_held_when_a_widget_gains_the_focus_goes_down_on_the_next_step) {
    add_probe(view->get_root(), "a", box({0, 0}, {50, 50}), true, true);
    std::string const c = std::to_string(sf::Keyboard::C);
    // D goes down and up before any widget has the focus: nobody hears it.
    devices.keys = {sf::Keyboard::C, sf::Keyboard::D};
    step({10, 10});
    devices.keys = {sf::Keyboard::C};
    step();
    devices.buttons = {sf::Mouse::Left};
    step();
    devices.buttons = {};
    step();
    EXPECT_EQ(take(), (log_t{"a over", "a down 10,10 b0", "a gain", "a up 10,10 b0", "a key down " + c}));
}

// Losing the focus freezes the stored state: left button and C both remain down in it although
// they are released on the devices. The differences are reported only once the states are read
// again.
TEST_F(gui_input_test, without_a_focus_widget_key_and_button_states_stay_as_they_were) {
    add_probe(view->get_root(), "a", box({0, 0}, {50, 50}), true, true);
    devices.buttons = {sf::Mouse::Left};
    step({10, 10});
    devices.buttons = {};
    devices.keys = {sf::Keyboard::C};
    step();
    // A press on nothing clears the focus; the release there and C's release
    // are not read.
    devices.buttons = {sf::Mouse::Left};
    step({150, 90});
    devices.buttons = {};
    devices.keys = {};
    step();
    take();

    // Back over a, the stored left button goes up there first; C, held
    // again, is still down, so only its release is heard.
    step({10, 10});
    devices.buttons = {sf::Mouse::Left};
    devices.keys = {sf::Keyboard::C};
    step();
    // This step runs with the focus set and C held, and still logs no key down, since C is already
    // stored as down.
    step();
    devices.keys = {};
    step();
    EXPECT_EQ(take(), (log_t{"a over", "a up 10,10 b0", "a down 10,10 b0", "a gain",
                             "a key up " + std::to_string(sf::Keyboard::C)}));
}

// Here nothing has the hover or the focus, so the press outside is not even stored. That is why
// the still held button counts as a new press once the cursor reaches the widget.
TEST_F(gui_input_test, buttons_are_not_read_while_the_view_does_not_want_the_mouse) {
    add_probe(view->get_root(), "a", box({0, 0}, {50, 50}));
    devices.buttons = {sf::Mouse::Left};
    step({150, 90});
    EXPECT_FALSE(view->get_gui_input_adapter().is_mouse_button_down(sf::Mouse::Left));
    // Moving onto the widget with the button still held presses it there.
    step({10, 10});
    EXPECT_TRUE(view->get_gui_input_adapter().is_mouse_button_down(sf::Mouse::Left));
    EXPECT_EQ(take(), (log_t{"a over", "a down 10,10 b0", "a gain"}));
    // Hovering a widget must not hide the cursor.
    EXPECT_FALSE(view->get_input_adapter()->hide_mouse_cursor());
    EXPECT_EQ(view->get_gui_input_adapter().get_mouse_position(), point(10, 10));
}

} // namespace
