/*
 * Drives the button, input block, check box, radio button and edit box through a 300 by 200 view.
 * Held buttons and keys are set on the scripted devices, the view is stepped, and the tests then
 * read the widgets' state or the sprites and text lines queued by a draw. Widgets are added first
 * and laid out next, because a step can only hit a widget that already has its box. Tables of
 * named cases feed the parameterised tests. Some edit box tests call the widget's handlers
 * directly instead, so that they can choose the time passed in.
 */
#include "base/gui/widgets/button.hpp"
#include "base/gui/widgets/check_box.hpp"
#include "base/gui/widgets/edit_box.hpp"
#include "base/gui/widgets/input_block_panel.hpp"
#include "base/gui/widgets/radio_button.hpp"
#include "base/gui/widgets/skin.hpp"
#include "gui_widgets.hpp"
#include "support/gui_harness.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <set>

namespace {

using namespace tolm::gui;
using namespace tolm::gui::widgets;
using tolm::test::container;
using box = tolm::math::box<2, int>;
using fbox = tolm::math::box<2, float>;
using point = tolm::math::vector<2, int>;

// Where the cursor is and which buttons are held during one step.
struct mouse_step {
    point at;
    // The complete set held during the step, not a change. A press or a release exists only as the
    // difference from the step before.
    std::set<int> buttons;
};

// Inside any control laid out at the top left corner, even one that is only 10 pixels high.
constexpr point on{5, 5};
// Clear of the small controls but still within the 300 by 200 view, so a widget that fills the
// view is hit here.
constexpr point off{250, 150};
// Gives both fields the same value, for tests that hand a time straight to a widget without
// stepping the view.
tolm::utility::time utility_time(std::uint32_t milliseconds) {
    return {milliseconds, milliseconds};
}

// Plain ints, so that they can be listed directly in the button set of a mouse_step.
int const L = sf::Mouse::Left;
int const R = sf::Mouse::Right;

class controls_test : public tolm::test::gui_test {
protected:
    void SetUp() override {
        gui_test::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // checked again before going on here.
        ASSERT_FALSE(HasFatalFailure());
    }

    // Must follow the adding of widgets: the resize gives them the boxes that hit tests and
    // drawing use.
    void lay_out() { view->resize(box({0, 0}, {300, 200})); }

    void run(std::vector<mouse_step> const& steps) {
        for (auto const& s : steps) {
            // Set before the step, so that the view sees the new buttons and the new cursor
            // position together.
            devices.buttons = s.buttons;
            step(s.at);
        }
    }

    // A key pressed on one step and released on the next, with modifiers
    // held on the first.
    void press(int key, std::set<int> const& modifiers = {}) {
        devices.keys = modifiers;
        // The key joins its modifiers in one set, so both go down in the same step and the key's
        // event already carries the modifiers.
        devices.keys.insert(key);
        step();
        devices.keys = {};
        step();
    }

    // The texture box of the first skin sprite queued by the last draw.
    fbox first_skin_texels() {
        auto const sprites = tolm::test::sprites_of(view->get_renderer(), *skin);
        // Calling front() on an empty vector is undefined, so a draw without skin sprites gives a
        // default box and the comparison fails normally.
        return sprites.empty() ? fbox() : sprites.front().texture_box;
    }

    // Turns a box in texels of the 64 by 64 skin into texture coordinates. {0, 8} to {2, 10}
    // becomes {0, 0.125} to {0.03125, 0.15625}. Dividing such small numbers by 64 is exact in a
    // float, so the results can be compared for equality.
    static fbox skin_texels(box const& b) {
        return fbox({b.min.x() / 64.0f, b.min.y() / 64.0f}, {b.max.x() / 64.0f, b.max.y() / 64.0f});
    }
};

struct click_case {
    char const* name;
    std::vector<mouse_step> steps;
    // How often the handler must run. The check box cases reuse it as the final state, where 1
    // means checked and 0 means clear.
    int clicks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes when a test fails.
void PrintTo(click_case const& c, std::ostream* os) {
    *os << c.name;
}

// In the case that leaves and comes back, the left button stays held throughout, so the return is
// not a new press. Leaving has already cleared the pressed state, and the release therefore counts
// as no click. The case with both buttons shows that a right press and release in between does not
// cancel a left press.
click_case const button_cases[] = {
    {"press and release on it", {{on, {}}, {on, {L}}, {on, {}}}, 1},
    {"two clicks", {{on, {L}}, {on, {}}, {on, {L}}, {on, {}}}, 2},
    {"press, move off and release", {{on, {L}}, {off, {L}}, {off, {}}}, 0},
    {"press, leave, come back and release", {{on, {L}}, {off, {L}}, {on, {L}}, {on, {}}}, 0},
    {"the right button", {{on, {R}}, {on, {}}}, 0},
    {"a right click while the left is held", {{on, {L}}, {on, {L, R}}, {on, {L}}, {on, {}}}, 1},
    {"held without release", {{on, {L}}, {on, {L}}, {on, {L}}}, 0},
};

class button_click_test : public controls_test, public ::testing::WithParamInterface<click_case> {};

TEST_P(button_click_test, a_click_is_a_left_press_and_release_without_leaving) {
    int clicks = 0;
    button& b = view->add_child<button>(view->get_root(), *skin, *font, "Go", [&] { ++clicks; });
    lay_out();
    run(GetParam().steps);
    EXPECT_EQ(clicks, GetParam().clicks);
    // Every sequence but the held one ends with the button up. In that one the pressed style must
    // still be showing.
    EXPECT_EQ(b.frame.style, b.pressed ? skin::pressed_style : skin::button_style);
}

INSTANTIATE_TEST_SUITE_P(sequences, button_click_test, ::testing::ValuesIn(button_cases));

// "Go" is two glyphs of 6 pixels, so 12 wide and 10 high; with 2 pixels of padding on each side
// the button is 16 by 14. The first skin sprite is a 2 by 2 texel piece, taken from row 8 of the
// skin normally and from row 16 while pressed, which is enough to tell the two styles apart.
TEST_F(controls_test, a_button_frames_its_centred_label_and_looks_pressed_while_pressed) {
    button& b = view->add_child<button>(view->get_root(), *skin, *font, "Go", [] {});
    lay_out();
    // The label and the frame's padding of 2 on each side.
    EXPECT_EQ(b.position, box({0, 0}, {16, 14}));
    EXPECT_EQ(b.frame.position, b.position);
    EXPECT_EQ(b.label.position, box({2, 2}, {14, 12}));

    draw_view();
    EXPECT_EQ(first_skin_texels(), skin_texels(box({0, 8}, {2, 10})));
    run({{on, {L}}});
    EXPECT_TRUE(b.pressed);
    draw_view();
    EXPECT_EQ(first_skin_texels(), skin_texels(box({0, 16}, {2, 18})));
    // The button is still held here; moving off alone must end the pressed look.
    run({{off, {L}}});
    EXPECT_FALSE(b.pressed);
    draw_view();
    EXPECT_EQ(first_skin_texels(), skin_texels(box({0, 8}, {2, 10})));
}

TEST_F(controls_test, an_empty_click_handler_is_never_called) {
    button& b = view->add_child<button>(view->get_root(), *skin, *font, "Go", nullptr);
    // Fills the view without a handler of its own, so the right press at the second point lands on
    // a widget whose handler is empty too.
    auto& block = view->add_child<input_block_panel>(view->get_root(), nullptr);
    block.depth_offset = 0;
    lay_out();
    EXPECT_NO_THROW(run({{on, {L}}, {on, {}}, {off, {R}}, {off, {}}}));
    EXPECT_FALSE(b.pressed);

    // A handler that drops itself while it runs still has its captures.
    std::vector<std::string> calls;
    // Assigning nullptr to on_click inside the handler would destroy the running lambda and its
    // name unless the caller keeps a copy alive. With 64 characters the string lives on the heap
    // rather than inside the string object, so using it after its destruction would be likely to
    // show.
    b.on_click = [&, name = std::string(64, 'h')] {
        b.on_click = nullptr;
        calls.push_back(name);
    };
    // Two clicks but one entry in the log, since the first click removed the handler.
    run({{on, {L}}, {on, {}}, {on, {L}}, {on, {}}});
    EXPECT_EQ(calls, std::vector<std::string>{std::string(64, 'h')});
}

// The block wants the mouse, so the search stops at it and never reaches its child. A right press
// counts for it as much as a left one.
TEST_F(controls_test, an_input_block_takes_every_button_that_no_deeper_widget_takes) {
    std::vector<std::string> log;
    auto& block = view->add_child<input_block_panel>(view->get_root(), [&] { log.push_back("block"); });
    button& b = view->add_child<button>(block, *skin, *font, "Go", [&] { log.push_back("button"); });
    b.depth_offset = 0;
    auto& over =
        view->add_child<button>(view->get_root(), *skin, *font, "Up", [&] { log.push_back("over"); });
    // "Up" is 16 pixels wide with its padding, so at the right edge it spans x 284 to 300 and
    // contains the point {299, 0}.
    over.horizontal_alignment = align_end;
    over.depth_offset = 5;
    lay_out();
    EXPECT_EQ(block.position, box({0, 0}, {300, 200}));

    // The button inside the block is shadowed by it; the deeper one is not.
    run({{on, {L}}, {on, {}}, {off, {R}}, {off, {}}, {{299, 0}, {L}}, {{299, 0}, {}}});
    EXPECT_EQ(log, (std::vector<std::string>{"block", "block", "over"}));
}

click_case const check_box_cases[] = {
    {"one click checks", {{on, {L}}, {on, {}}}, 1},
    {"two clicks clear", {{on, {L}}, {on, {}}, {on, {L}}, {on, {}}}, 0},
    {"released elsewhere", {{on, {L}}, {off, {L}}, {off, {}}}, 0},
    {"left and back before the release", {{on, {L}}, {off, {L}}, {on, {L}}, {on, {}}}, 0},
    {"the right button", {{on, {R}}, {on, {}}}, 0},
};

class check_box_click_test : public controls_test, public ::testing::WithParamInterface<click_case> {};

// One handled click leaves the box checked and a second clears it, so a click that counts twice or
// not at all shows up in the final state.
TEST_P(check_box_click_test, a_left_click_toggles_it) {
    check_box& c = view->add_child<check_box>(view->get_root(), *skin, *font, "Sound");
    lay_out();
    run(GetParam().steps);
    EXPECT_EQ(c.checked, GetParam().clicks == 1);
    EXPECT_FALSE(c.pressed);
}

INSTANTIATE_TEST_SUITE_P(sequences, check_box_click_test, ::testing::ValuesIn(check_box_cases));

// The mark takes 15 pixels of width before the label but does not add to the height: it is drawn
// 13 by 13 from the corner and so reaches 3 pixels below the 10 pixel high box.
TEST_F(controls_test, a_check_box_draws_its_mark_at_its_corner_left_of_its_label) {
    check_box& c = view->add_child<check_box>(view->get_root(), *skin, *font, "Sound");
    c.horizontal_alignment = align_centre;
    lay_out();
    // "Sound" is 30 wide and the mark keeps 15: x = (300 - 45) / 2.
    EXPECT_EQ(c.position, box({127, 0}, {172, 10}));
    draw_view();
    auto const label = tolm::test::drawn_lines(view->get_renderer(), *font);
    ASSERT_EQ(label.size(), 1U);
    // The label starts 15 pixels to the right of the box, at 127 + 15 = 142.
    EXPECT_EQ(label[0], (tolm::test::drawn_line{{142, 0}, 4, "Sound"}));

    auto const marks = tolm::test::sprites_of(view->get_renderer(), *skin);
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_EQ(marks[0].screen_box, box({127, 0}, {140, 13}));
    EXPECT_EQ(marks[0].texture_box, skin_texels(skin::check_box_clear));
    // Set directly, without a click, because the sprite has to follow the field at the next draw.
    c.checked = true;
    draw_view();
    EXPECT_EQ(first_skin_texels(), skin_texels(skin::check_box_checked));
}

// The three buttons sit at different depths of the widget tree, one of them two containers down.
// Clearing must therefore cover the whole view and not just the siblings of the one selected.
TEST_F(controls_test, selecting_a_radio_button_clears_every_other_one_of_the_view) {
    radio_button& top = view->add_child<radio_button>(view->get_root(), *skin, *font, "One");
    container& deep = view->add_child<container>(view->get_root());
    deep.vertical_alignment = align_end;
    container& deeper = view->add_child<container>(deep);
    radio_button& nested = view->add_child<radio_button>(deeper, *skin, *font, "Two");
    radio_button& right = view->add_child<radio_button>(view->get_root(), *skin, *font, "Three");
    right.horizontal_alignment = align_end;
    lay_out();
    auto selected = [&] { return std::vector<bool>{top.selected, nested.selected, right.selected}; };

    // Over the nested button, which the end alignment of its outer container puts at y 190 to 200.
    point const bottom{5, 195};
    point const far_right{295, 5};
    run({{bottom, {L}}, {bottom, {}}});
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    run({{on, {L}}, {on, {}}});
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    // Pressed on one and released on another selects neither.
    run({{far_right, {L}}, {bottom, {L}}, {bottom, {}}});
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    run({{far_right, {L}}, {far_right, {}}});
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));

    draw_view();
    std::vector<fbox> marks;
    for (auto const& s : tolm::test::sprites_of(view->get_renderer(), *skin)) {
        marks.push_back(s.texture_box);
    }
    // One mark for each radio button; with one selected and two clear, no other sprite of the skin
    // can be among them.
    EXPECT_EQ(marks.size(), 3U);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), skin_texels(skin::radio_button_selected)), 1);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), skin_texels(skin::radio_button_clear)), 2);
}

// Edit boxes: 40 pixels wide (36 inside the frame: six glyphs), at the top
// left of the view.
class edit_box_test : public controls_test {
protected:
    edit_box& add_edit(std::string text) {
        // Leaves 300 - 260 = 40 pixels of width for a box that fills its parent.
        view->get_root().padding = {0, 260, 0, 0};
        edit_box& e = view->add_child<edit_box>(view->get_root(), *skin, *font, std::move(text));
        e.fill = fill_width;
        lay_out();
        return e;
    }

    // Gives it the focus with a click past its text.
    void focus(edit_box& e) {
        // x 39 lies beyond the text of the short strings used here, so the cursor ends up behind
        // the last character.
        run({{{39, 5}, {L}}, {{39, 5}, {}}});
        ASSERT_TRUE(e.has_focus);
    }

    // The lines of glyphs drawn now: the text at depth 4, the caret at 5,
    // both from the frame's inner corner (2, 2).
    std::vector<tolm::test::drawn_line> drawn() {
        draw_view();
        return tolm::test::drawn_lines(view->get_renderer(), *font);
    }
};

// Its minimum width is 0, so the 40 pixels come from the fill alone. The height is one line of 10,
// without the frame's padding. A press outside finds no widget and takes the focus away again.
TEST_F(edit_box_test, it_is_one_line_high_and_takes_the_focus_on_a_press) {
    edit_box& e = add_edit("abc");
    EXPECT_EQ(e.position, box({0, 0}, {40, 10}));
    EXPECT_EQ(e.get_minimum_size(*view), box({0, 0}, {0, 10}));
    EXPECT_EQ(e.cursor_position, 0U);
    EXPECT_FALSE(e.has_focus);
    focus(e);
    EXPECT_EQ(e.cursor_position, 3U);
    run({{off, {L}}, {off, {}}});
    EXPECT_FALSE(e.has_focus);
}

struct key_case {
    char const* name;
    std::vector<std::pair<int, std::set<int>>> keys;
    char const* text;
    std::size_t cursor;
};

void PrintTo(key_case const& c, std::ostream* os) {
    *os << c.name;
}

using K = sf::Keyboard;
// Each case starts from "abc" with the cursor at 3, where the focusing click leaves it. In "Home
// then Delete", BackSpace gives "ab", Home moves to 0 and Delete removes the a, which leaves "b"
// with the cursor still at 0. Control and Alt suppress the key; Shift leaves its effect unchanged.
key_case const key_cases[] = {
    {"BackSpace deletes before the cursor", {{K::Backspace, {}}}, "ab", 2},
    {"Home then Delete", {{K::Backspace, {}}, {K::Home, {}}, {K::Delete, {}}}, "b", 0},
    {"Left stays at 0", {{K::Home, {}}, {K::Left, {}}}, "abc", 0},
    {"Right stays at the end", {{K::Right, {}}}, "abc", 3},
    {"Left twice then Right", {{K::Left, {}}, {K::Left, {}}, {K::Right, {}}}, "abc", 2},
    {"End after Home", {{K::Home, {}}, {K::End, {}}}, "abc", 3},
    {"Delete at the end does nothing", {{K::Delete, {}}}, "abc", 3},
    {"BackSpace at 0 does nothing", {{K::Home, {}}, {K::Backspace, {}}}, "abc", 0},
    {"BackSpace in the middle", {{K::Left, {}}, {K::Backspace, {}}}, "ac", 1},
    {"Control+A changes nothing", {{K::A, {K::LControl}}}, "abc", 3},
    {"Alt+Left changes nothing", {{K::Left, {K::RAlt}}}, "abc", 3},
    {"Control+BackSpace changes nothing", {{K::Backspace, {K::RControl}}}, "abc", 3},
    {"Shift changes nothing", {{K::Left, {K::LShift}}, {K::Delete, {K::RShift}}}, "ab", 2},
    {"other keys do nothing", {{K::Up, {}}, {K::Tab, {}}, {K::A, {}}}, "abc", 3},
};

class edit_box_key_test : public edit_box_test, public ::testing::WithParamInterface<key_case> {};

TEST_P(edit_box_key_test, keys_edit_and_move_the_cursor) {
    edit_box& e = add_edit("abc");
    focus(e);
    for (auto const& [key, modifiers] : GetParam().keys) {
        press(key, modifiers);
    }
    EXPECT_EQ(e.text, GetParam().text);
    EXPECT_EQ(e.cursor_position, GetParam().cursor);
    // The scroll position is an index into the text, so deleting must never leave it past the end.
    EXPECT_LE(e.scroll_position, e.text.size());
}

INSTANTIATE_TEST_SUITE_P(keys, edit_box_key_test, ::testing::ValuesIn(key_cases));

// The caret stands 3 pixels left of the edge it marks: 2 + 6 * 6 - 3 = 35 behind six visible
// glyphs, and 2 - 3 = -1 at the start. The seventh character no longer fits, so the scroll goes to
// 1 and the caret stays at 35.
TEST_F(edit_box_test, typing_inserts_at_the_cursor_and_scrolls_the_start_out_of_view) {
    edit_box& e = add_edit("");
    focus(e);
    using line = tolm::test::drawn_line;
    for (char const c : std::string("abcdef")) {
        type(c);
    }
    EXPECT_EQ(e.scroll_position, 0U);
    EXPECT_EQ(drawn(), (std::vector<line>{{{2, 2}, 4, "abcdef"}, {{35, 2}, 5, "|"}}));

    type('g');
    EXPECT_EQ(e.scroll_position, 1U);
    EXPECT_EQ(drawn(), (std::vector<line>{{{2, 2}, 4, "bcdefg"}, {{35, 2}, 5, "|"}}));

    // Back at the start the view scrolls back; what does not fit is not drawn.
    press(K::Home);
    EXPECT_EQ(e.scroll_position, 0U);
    EXPECT_EQ(drawn(), (std::vector<line>{{{2, 2}, 4, "abcdef"}, {{-1, 2}, 5, "|"}}));
    type('X');
    EXPECT_EQ(e.text, "Xabcdefg");
    EXPECT_EQ(e.cursor_position, 1U);
    EXPECT_EQ(drawn(), (std::vector<line>{{{2, 2}, 4, "Xabcde"}, {{5, 2}, 5, "|"}}));
    press(K::End);
    // Eight characters with room for six: the first two are scrolled out.
    EXPECT_EQ(e.scroll_position, 2U);
}

// Lit means that the time since the change, modulo 1000 ms, is at most 500. So 1500 is lit, 501
// and 1600 are not, and 2200 is lit again, being 200 ms into its second.
TEST_F(edit_box_test, the_caret_is_lit_for_the_first_half_of_every_second_after_a_cursor_change) {
    edit_box& e = add_edit("ab");
    focus(e);
    std::uint32_t const changed = e.cursor_time.milliseconds;
    auto lit_at = [&](std::uint32_t after) {
        // Only the clock moves between draws. No step runs, so nothing else can change the cursor
        // time.
        clock = changed + after;
        auto const lines = drawn();
        return lines.size() == 2 && lines[1].text == "|";
    };
    struct case_t {
        std::uint32_t after;
        bool lit;
    };
    case_t const cases[] = {{0, true},    {400, true},  {500, true},   {501, false}, {999, false},
                            {1000, true}, {1500, true}, {1600, false}, {2200, true}, {2700, false}};
    for (auto const& c : cases) {
        EXPECT_EQ(lit_at(c.after), c.lit) << c.after << " ms";
    }
    // A cursor change restarts it lit.
    e.on_key_down(utility_time(changed + 2700), K::Left, false, false, false);
    EXPECT_TRUE(lit_at(2700));
    // Without the focus there is no caret.
    e.on_lost_keyboard_focus(utility_time(changed + 2700));
    EXPECT_FALSE(lit_at(2700));
}

TEST_F(edit_box_test, the_cursor_and_scroll_stay_within_the_text_even_in_a_frame_too_narrow_for_a_glyph) {
    // A frame given no width: its inside is -4 pixels wide, so scrolling to
    // the cursor drops characters past it.
    edit_box& e = view->add_child<edit_box>(view->get_root(), *skin, *font, "abcdef");
    lay_out();
    // Replaces the laid out frame by one of width 0; with 2 pixels of padding on each side, its
    // inside is 0 - 4 = -4 wide.
    e.frame.position = box({0, 0}, {0, 10});
    e.set_cursor_position(1, utility_time(0));
    EXPECT_EQ(e.scroll_position, 2U);
    // The cursor stays at 1 while b to f are deleted one by one, so the text shrinks below the
    // scroll position of 2, which has to come down with it.
    for (int i = 0; i < 5; ++i) {
        e.on_key_down(utility_time(0), K::Delete, false, false, false);
        EXPECT_LE(e.scroll_position, e.text.size()) << e.text;
    }
    EXPECT_EQ(e.text, "a");
    // A position past the end is clamped to the length, here 1.
    e.set_cursor_position(9, utility_time(0));
    EXPECT_EQ(e.cursor_position, 1U);
    EXPECT_NO_THROW(draw_view());
}

// A click exactly on the middle of a glyph goes to its left edge: the second glyph spans 6 to 12,
// so x 9 gives 1 and x 10 gives 2. Past the text the cursor stops at its length.
TEST_F(edit_box_test, a_click_puts_the_cursor_at_the_nearer_edge_of_the_character_under_it) {
    edit_box& e = add_edit("abc");
    struct case_t {
        int x;
        std::size_t cursor;
    };
    // Glyphs are 6 wide, measured from the box's left edge.
    case_t const cases[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {9, 1}, {10, 2}, {16, 3}, {18, 3}, {30, 3}};
    for (auto const& c : cases) {
        // Every case starts from the same position, so no result can be left over from the case
        // before.
        e.set_cursor_position(1, utility_time(0));
        run({{{c.x, 5}, {L}}, {{c.x, 5}, {}}});
        EXPECT_EQ(e.cursor_position, c.cursor) << "x " << c.x;
    }
    // Only the left button places it.
    e.set_cursor_position(1, utility_time(0));
    run({{{30, 5}, {R}}, {{30, 5}, {}}});
    EXPECT_EQ(e.cursor_position, 1U);
}

} // namespace
