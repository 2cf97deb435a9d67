/*
 * Builds widgets in a test view and checks where layout puts them, what they draw and how they
 * answer mouse and keyboard. A test adds widgets, sets their fields and then calls view->resize or
 * view->layout; positions are read after that, and draw_view runs before the view's sprites, text
 * lines or pixels are read. Input is simulated by setting the devices and calling step. The
 * fixtures build on one another, adding a message box, a file dialog or a menu bar, while the
 * split and wrapping rules run from tables of cases.
 */
#include "base/gui/widgets/file_open_box.hpp"
#include "base/gui/widgets/grid_panel.hpp"
#include "base/gui/widgets/menu_bar.hpp"
#include "base/gui/widgets/message_box.hpp"
#include "base/gui/widgets/popup_menu.hpp"
#include "base/gui/widgets/skin.hpp"
#include "base/gui/widgets/split_panel.hpp"
#include "base/gui/widgets/static_image.hpp"
#include "base/gui/widgets/wrapped_text.hpp"
#include "gui_widgets.hpp"
#include "support/gui_harness.hpp"

#include <SFML/Window/Mouse.hpp>
#include <cmath>
#include <limits>

namespace {

using namespace tolm::gui;
using namespace tolm::gui::widgets;
using tolm::test::block;
using box = tolm::math::box<2, int>;
using point = tolm::math::vector<2, int>;
using line = tolm::test::drawn_line;

class containers_test : public tolm::test::gui_test {
protected:
    void SetUp() override {
        gui_test::SetUp();
        // A failed ASSERT returns only from the function it stands in, so a failure inside the
        // base SetUp has to be looked for here. The derived fixtures repeat the check before they
        // use the view.
        ASSERT_FALSE(HasFatalFailure());
    }

    // Presses at the point in one step and lets go in the next, so no button is still held when
    // the following click begins.
    void click(point const& at, int button = sf::Mouse::Left) {
        devices.buttons = {button};
        step(at);
        devices.buttons = {};
        step();
    }

    // Works on the position from the last layout, so it must be called after resize or layout.
    // Halves are cut to whole pixels: a box from (0, 0) to (5, 5) gives (2, 2).
    static point centre(widget const& w) {
        return {(w.position.min.x() + w.position.max.x()) / 2, (w.position.min.y() + w.position.max.y()) / 2};
    }
};

TEST_F(containers_test, a_grid_measures_its_cells_and_spacing_by_the_formula) {
    struct case_t {
        int cell_width, columns, cell_height, rows, spacing;
        box expected;
    };
    // A side is count x cell + (count - 1) x spacing: 6 x 64 + 5 x 4 = 404 wide and 4 x 20 + 3 x 4
    // = 92 high.
    case_t const cases[] = {
        {64, 6, 20, 4, 4, box({0, 0}, {404, 92})},
        {64, 6, 20, 3, 4, box({0, 0}, {404, 68})},
        {64, 1, 20, 1, 4, box({0, 0}, {64, 20})},
        {64, 0, 20, 1, 0, box({0, 0}, {0, 20})},
        // No columns is a cell less one spacing wide: 0 only without spacing.
        {64, 0, 20, 1, 4, box({0, 0}, {-4, 20})},
        {128, 1, 20, 0, 0, box({0, 0}, {128, 0})},
    };
    for (auto const& c : cases) {
        auto& grid = view->add_child<grid_panel>(view->get_root(), *skin, c.cell_width, c.columns,
                                                 c.cell_height, c.rows, c.spacing);
        // Neither padding nor margins count.
        grid.padding = {1, 2, 3, 4};
        grid.margin = {5, 6, 7, 8};
        EXPECT_EQ(grid.get_minimum_size(*view), c.expected)
            << c.columns << " x " << c.cell_width << ", " << c.rows << " x " << c.cell_height << ", "
            << c.spacing;
    }
}

TEST_F(containers_test, a_grid_places_each_child_in_the_cells_it_covers) {
    // Padding and margins are given as left, right, top, bottom, so this moves the grid's corner
    // to (10, 20).
    view->get_root().padding = {10, 0, 20, 0};
    auto& grid = view->add_child<grid_panel>(view->get_root(), *skin, 64, 6, 20, 4, 4);
    grid.padding = {3, 3, 3, 3}; // not used for the cells
    struct case_t {
        int column, row, columns, rows;
        std::uint32_t fill;
        int horizontal;
        box expected;
    };
    // The grid's corner is (10, 20); a cell and its spacing are 68 x 24.
    case_t const cases[] = {
        {0, 0, 1, 1, fill_both, align_start, box({10, 20}, {74, 40})},
        // Five columns from column 1 end at 68 + 4 x 68 + 64 = 404.
        {1, 0, 5, 1, fill_width, align_start, box({78, 20}, {414, 26})},
        {0, 2, 1, 2, fill_height, align_start, box({10, 68}, {20, 112})},
        {5, 3, 1, 1, 0, align_centre, box({377, 99}, {387, 105})},
        {2, 1, 1, 1, 0, align_end, box({200, 58}, {210, 64})},
    };
    // Kept in the order of the cases, because the positions can be compared only after the one
    // layout that follows the loop.
    std::vector<block*> blocks;
    for (auto const& c : cases) {
        block& b = place_in_cells(view->add_child<block>(grid, 10, 6), c.column, c.row, c.columns, c.rows);
        b.fill = c.fill;
        b.horizontal_alignment = c.horizontal;
        // The one alignment value of a case serves both axes. In the centred case the cell starts
        // at (10 + 5 x 68, 20 + 3 x 24) = (350, 92), and a 10 x 6 block in 64 x 20 moves in by
        // (27, 7) to (377, 99).
        b.vertical_alignment = c.horizontal;
        blocks.push_back(&b);
    }
    view->resize(box({0, 0}, {640, 480}));
    EXPECT_EQ(grid.position, box({10, 20}, {414, 112}));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->position, cases[i].expected) << "case " << i;
    }
}

TEST_F(containers_test, a_grid_outlines_its_cells_column_by_column_only_when_asked) {
    auto& grid = view->add_child<grid_panel>(view->get_root(), *skin, 30, 2, 10, 2, 5);
    view->resize(box({0, 0}, {100, 100}));
    draw_view();
    // By default the grid contributes no skin sprites at all; its cells are a layout aid until
    // draw_cells is set.
    EXPECT_TRUE(tolm::test::sprites_of(view->get_renderer(), *skin).empty());

    grid.draw_cells = true;
    draw_view();
    auto const pieces = tolm::test::sprites_of(view->get_renderer(), *skin);
    // Four cells of nine frame pieces each. This is an ASSERT because the code below indexes into
    // the list.
    ASSERT_EQ(pieces.size(), 36U);
    // The top-left corner piece of each cell, in drawing order.
    std::vector<box> corners;
    for (std::size_t i = 0; i < pieces.size(); i += 9) {
        corners.push_back(pieces[i].screen_box);
        EXPECT_EQ(pieces[i].texture_box.min.y(), 32.0f / 64) << "cell style";
        EXPECT_EQ(pieces[i].depth, 2);
    }
    // Cells repeat every 30 + 5 = 35 pixels across and 10 + 5 = 15 down. The second corner is (0,
    // 15), not (35, 0), which is what fixes the order as column by column.
    EXPECT_EQ(corners, (std::vector<box>{box({0, 0}, {2, 2}), box({0, 15}, {2, 17}), box({35, 0}, {37, 2}),
                                         box({35, 15}, {37, 17})}));
    // The fourth piece of a cell is its bottom-right corner, ending where the 30 x 10 cell ends.
    EXPECT_EQ(pieces[3].screen_box, box({28, 8}, {30, 10}));
}

// Modes 0 and 1 measure from the top or left edge, 2 and 3 from the bottom or right; even modes
// take pixels, odd ones a fraction of the side. The offset is cut to whole pixels before it is
// used: 30.5 from the bottom of 100 becomes 30, so the split is at 70, not 69. A split outside the
// panel is held at its nearer edge.
struct split_case {
    char const* name;
    bool vertical;
    int mode;
    double value;
    box first;
    box second;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// split_case. Without it a failing case would be reported as raw bytes instead of its name.
void PrintTo(split_case const& c, std::ostream* os) {
    *os << c.name;
}

// Comparisons with NaN are false, so it can slip through an ordinary clamp, and converting it to
// int is undefined. The table therefore pins the result to the low edge.
double const not_a_number = std::numeric_limits<double>::quiet_NaN();

// A 200 x 100 panel.
split_case const split_cases[] = {
    {"half way", false, 1, 0.5, box({0, 0}, {200, 50}), box({0, 50}, {200, 100})},
    {"pixels from the top", false, 0, 22.9, box({0, 0}, {200, 22}), box({0, 22}, {200, 100})},
    {"pixels past the bottom clamp", false, 0, 150, box({0, 0}, {200, 100}), box({0, 100}, {200, 100})},
    {"pixels above the top clamp", false, 0, -5, box({0, 0}, {200, 0}), box({0, 0}, {200, 100})},
    {"pixels from the bottom", false, 2, 30.5, box({0, 0}, {200, 70}), box({0, 70}, {200, 100})},
    {"a fraction from the bottom", false, 3, 0.25, box({0, 0}, {200, 75}), box({0, 75}, {200, 100})},
    {"a fraction that truncates", false, 1, 0.333, box({0, 0}, {200, 33}), box({0, 33}, {200, 100})},
    {"an unknown mode splits at 0", false, 4, 0.5, box({0, 0}, {200, 0}), box({0, 0}, {200, 100})},
    {"no number splits at the low edge", false, 1, not_a_number, box({0, 0}, {200, 0}),
     box({0, 0}, {200, 100})},
    {"vertical, a quarter from the left", true, 1, 0.25, box({0, 0}, {50, 100}), box({50, 0}, {200, 100})},
    {"vertical, pixels from the right", true, 2, 20, box({0, 0}, {180, 100}), box({180, 0}, {200, 100})},
};

// Only the parameter interface is added, because the fixture already brings in the GoogleTest base
// class; TestWithParam would bring in a second one.
class split_panel_test : public containers_test, public ::testing::WithParamInterface<split_case> {};

TEST_P(split_panel_test, the_two_panels_share_the_area_at_the_split) {
    split_case const& c = GetParam();
    // The two arms have different types, so one is cast to the common base; the other then
    // converts to it and the reference binds to the real widget, not to a copy.
    split_panel& panel =
        c.vertical ? static_cast<split_panel&>(view->add_child<vertical_split_panel>(view->get_root()))
                   : view->add_child<horizontal_split_panel>(view->get_root());
    // Makes the panel take the whole 200 x 100 view, the area that the expected boxes assume.
    panel.fill = fill_both;
    panel.split_mode = c.mode;
    panel.split_value = c.value;
    view->resize(box({0, 0}, {200, 100}));
    EXPECT_EQ(panel.first_panel.position, c.first);
    EXPECT_EQ(panel.second_panel.position, c.second);
}

INSTANTIATE_TEST_SUITE_P(modes, split_panel_test, ::testing::ValuesIn(split_cases));

TEST_F(containers_test, a_split_uses_the_inner_area_and_each_panel_its_margins_and_others_the_base_rule) {
    auto& panel = view->add_child<horizontal_split_panel>(view->get_root());
    panel.fill = fill_both;
    panel.padding = {5, 5, 10, 10};
    // Margins come off each half after the split. The first half (5, 10, 195, 50) becomes (5 + 1,
    // 10 + 3, 195 - 2, 50 - 4) = (6, 13, 193, 46), and the second, starting at y 50, begins at (5
    // + 4, 50 + 2) = (9, 52).
    panel.first_panel.margin = {1, 2, 3, 4};
    panel.second_panel.margin = {4, 3, 2, 1};
    // A child of the panel that is neither half ignores the split: it is aligned within the whole
    // inner area, so its right edge is 195.
    block& other = view->add_child<block>(panel, 10, 10);
    other.horizontal_alignment = align_end;
    view->resize(box({0, 0}, {200, 100}));
    // Inner area (5, 10, 195, 90): the split is at 50.
    EXPECT_EQ(panel.first_panel.position, box({6, 13}, {193, 46}));
    EXPECT_EQ(panel.second_panel.position, box({9, 52}, {192, 89}));
    EXPECT_EQ(other.position, box({185, 10}, {195, 20}));
}

// Each expected line holds its origin, depth and text. An empty line has no entry of its own and
// shows only as a gap of 10 in the next origin, as in the case with two newlines in a row, where y
// goes from 0 to 20.
struct wrap_case {
    char const* text;
    int width;
    std::vector<line> lines;
};

void PrintTo(wrap_case const& c, std::ostream* os) {
    *os << '"' << c.text << "\" in " << c.width;
}

// Glyphs 6 wide, lines 10 high, the box's corner at (0, 0); every line is
// drawn at depth 2.
wrap_case const wrap_cases[] = {
    {"hello world", 100, {{{0, 0}, 2, "hello world"}}},
    {"hello world", 66, {{{0, 0}, 2, "hello world"}}},
    {"hello world", 65, {{{0, 0}, 2, "hello"}, {{0, 10}, 2, "world"}}},
    {"aa bb cc dd", 40, {{{0, 0}, 2, "aa bb"}, {{0, 10}, 2, "cc dd"}}},
    {"one two\nthree", 100, {{{0, 0}, 2, "one two"}, {{0, 10}, 2, "three"}}},
    // A newline at the start leaves an empty first line.
    {"\nabc", 100, {{{0, 10}, 2, "abc"}}},
    {"ab\n\ncd\n", 100, {{{0, 0}, 2, "ab"}, {{0, 20}, 2, "cd"}}},
    // A word wider than the box is not split.
    {"abcdefghij", 30, {{{0, 0}, 2, "abcdefghij"}}},
    {"abcdefghij kl", 30, {{{0, 0}, 2, "abcdefghij"}, {{0, 10}, 2, "kl"}}},
    // A space that starts a line is no break and is drawn.
    {" abc def", 30, {{{0, 0}, 2, " abc"}, {{0, 10}, 2, "def"}}},
    {"abc def ghi", 20, {{{0, 0}, 2, "abc"}, {{0, 10}, 2, "def"}, {{0, 20}, 2, "ghi"}}},
    {"", 100, {}},
};

class wrapped_text_test : public containers_test, public ::testing::WithParamInterface<wrap_case> {};

// A line may end exactly at the edge: "hello world" is 11 x 6 = 66 wide, so it fits in 66 and
// breaks in 65. The space or newline at a break is not part of either line.
TEST_P(wrapped_text_test, lines_break_at_the_last_space_before_the_right_edge) {
    wrap_case const& c = GetParam();
    // The right padding takes up the rest of the 200 pixels, so the text gets exactly c.width: 200
    // - 65 = 135 of padding leaves 65.
    view->get_root().padding = {0, 200 - c.width, 0, 0};
    auto& text = view->add_child<wrapped_text>(view->get_root(), *font, c.text);
    // Needed because the text reports an empty minimum size, as checked below, and so asks for no
    // room of its own.
    text.fill = fill_both;
    view->resize(box({0, 0}, {200, 100}));
    EXPECT_EQ(text.get_minimum_size(*view), box());
    EXPECT_EQ(text.position, box({0, 0}, {c.width, 100}));
    draw_view();
    EXPECT_EQ(tolm::test::drawn_lines(view->get_renderer(), *font), c.lines);
}

INSTANTIATE_TEST_SUITE_P(texts, wrapped_text_test, ::testing::ValuesIn(wrap_cases));

TEST_F(containers_test, a_range_beyond_the_text_is_cut_to_it) {
    auto& text = view->add_child<wrapped_text>(view->get_root(), *font, "abc");
    view->resize(box({0, 0}, {200, 100}));
    // A separate renderer, so that the sprite count covers just the three calls below and nothing
    // drawn by the view.
    tolm::graphics::gui_renderer renderer(*shader);
    renderer.begin(box({0, 0}, {200, 100}));
    text.draw_range(1, 10, 0, 0, renderer, 1);
    text.draw_range(7, 9, 0, 0, renderer, 1);
    text.draw_range(2, 1, 0, 0, renderer, 1);
    // Range 1 to 10 is cut to the glyphs "b" and "c", which gives the two sprites. The range that
    // starts past the end and the reversed one add none.
    EXPECT_EQ(renderer.get_sprites().size(), 2U);
}

// A message box in a 640 x 480 view: its frame of 412 x 100 is centred.
class message_box_test : public containers_test {
protected:
    void SetUp() override {
        containers_test::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Added before the message box, so it lies underneath it; its log entry shows whether a
        // press got through.
        behind = &view->add_child<button>(view->get_root(), *skin, *font, "Behind",
                                          [this] { log.push_back("behind"); });
        box_widget = &view->add_child<message_box>(view->get_root(), *skin, *font);
        view->resize(box({0, 0}, {640, 480}));
    }

    // In the order OK, Cancel, the message's own OK; the expected vectors below rely on it.
    std::vector<bool> shown_buttons() const {
        return {box_widget->ok_button.visible, box_widget->cancel_button.visible,
                box_widget->ok_message_button.visible};
    }

    button* behind = nullptr;
    message_box* box_widget = nullptr;
    std::vector<std::string> log;
};

TEST_F(message_box_test, it_covers_the_view_and_lays_its_grid_out_in_a_centred_frame) {
    message_box const& m = *box_widget;
    EXPECT_FALSE(m.visible);
    EXPECT_EQ(m.depth_offset, 2000);
    EXPECT_EQ(m.position, box({0, 0}, {640, 480}));
    EXPECT_EQ(m.input_block.position, box({0, 0}, {640, 480}));
    // The frame is centred: (640 - 412) / 2 = 114 and (480 - 100) / 2 = 190. The grid lies 4
    // pixels inside it and has the 404 x 92 size of 6 x 4 cells of 64 x 20 with spacing 4.
    EXPECT_EQ(m.frame.position, box({114, 190}, {526, 290}));
    EXPECT_EQ(m.grid.position, box({118, 194}, {522, 286}));
    EXPECT_EQ(m.message.position, box({118, 194}, {522, 262}));
    EXPECT_EQ(m.message.text, "MESSAGEBOX_TEXT");
    // Column 4 of the last row: 118 + 4 x 68 = 390 and 194 + 3 x 24 = 266.
    EXPECT_EQ(m.ok_button.position, box({390, 266}, {454, 286}));
    EXPECT_EQ(m.cancel_button.position, box({458, 266}, {522, 286}));
    // The two buttons share a cell, so they must not be visible together; the show calls choose
    // between them.
    EXPECT_EQ(m.ok_message_button.position, m.cancel_button.position);
}

TEST_F(message_box_test, a_message_shows_only_its_ok_button_and_a_confirmation_ok_and_cancel) {
    box_widget->show_message("Saved.");
    EXPECT_TRUE(box_widget->visible);
    EXPECT_EQ(box_widget->message.text, "Saved.");
    EXPECT_EQ(shown_buttons(), (std::vector<bool>{false, false, true}));

    box_widget->show_confirm(
        "Quit?", [] {}, [] {});
    EXPECT_EQ(box_widget->message.text, "Quit?");
    EXPECT_EQ(shown_buttons(), (std::vector<bool>{true, true, false}));

    box_widget->hide_all_buttons();
    EXPECT_EQ(shown_buttons(), (std::vector<bool>{false, false, false}));
}

TEST_F(message_box_test, its_buttons_hide_it_before_their_handlers_run_and_a_handler_may_show_it_again) {
    // Makes a handler that logs its name with the box's visibility at the moment it runs, which is
    // how the order of hiding and calling becomes visible in the log.
    auto record = [this](std::string what) {
        return [this, what] { log.push_back(what + (box_widget->visible ? " shown" : " hidden")); };
    };
    box_widget->show_confirm(
        "Quit?",
        [this, record, what = std::string("ok")] {
            // Read before show_confirm, which makes the box visible again and would hide the
            // answer.
            bool const hidden = !box_widget->visible;
            // This replaces the stored handlers, including the one now running. The string
            // captured by value is read afterwards, so the box has to keep the running handler
            // alive until it returns.
            box_widget->show_confirm("Sure?", record("second ok"), record("second cancel"));
            // Replaced while it runs, the handler still has its captures.
            log.push_back(what + (hidden ? " hidden" : " shown"));
        },
        record("cancel"));

    click(centre(box_widget->ok_button));
    // Would fail if the box hid itself after calling the handler, since that would close the
    // second question at once.
    EXPECT_TRUE(box_widget->visible);
    EXPECT_EQ(box_widget->message.text, "Sure?");
    click(centre(box_widget->cancel_button));
    EXPECT_FALSE(box_widget->visible);
    EXPECT_EQ(log, (std::vector<std::string>{"ok hidden", "second cancel hidden"}));

    // A message's own OK only closes it: the handlers stored before stay
    // unused.
    box_widget->show_message("Done.");
    click(centre(box_widget->ok_message_button));
    EXPECT_FALSE(box_widget->visible);
    EXPECT_EQ(log.size(), 2U);
}

TEST_F(message_box_test, a_shown_box_takes_every_press_that_misses_its_buttons) {
    point const behind_point = centre(*behind);
    // Pressed once while the box is hidden, to show that the point does reach the button;
    // otherwise the blocked presses below would prove nothing.
    click(behind_point);
    EXPECT_EQ(log, std::vector<std::string>{"behind"});

    box_widget->show_confirm(
        "Quit?", [this] { log.push_back("ok"); }, nullptr);
    click(behind_point);
    click({300, 250}); // inside the frame, on the message
    EXPECT_EQ(log, std::vector<std::string>{"behind"});
    // An empty cancel handler is not called.
    click(centre(box_widget->cancel_button));
    EXPECT_FALSE(box_widget->visible);
    // Hiding the box also removes its input block, so the same point works again.
    click(behind_point);
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "behind"}));
}

TEST_F(containers_test, a_shown_message_box_reads_back_its_frame_text_and_buttons_over_what_lies_behind) {
    // A backdrop of the check box mark's colour under everything.
    auto& backdrop = view->add_child<static_image>(view->get_root(), *skin, skin::check_box_clear);
    backdrop.fill = fill_both;
    auto& m = view->add_child<message_box>(view->get_root(), *skin, *font);
    view->resize(box({0, 0}, {440, 120}));
    m.show_message("Hello");
    // The message's OK pressed and held: it looks pressed.
    devices.buttons = {sf::Mouse::Left};
    // One step without a release, so the button is still held when the view is drawn.
    step(centre(m.ok_message_button));
    draw_view();

    // The probe coordinates are worked out from these two boxes, so a layout change stops the test
    // here instead of giving a list of puzzling colours.
    ASSERT_EQ(m.frame.position, box({14, 10}, {426, 110}));
    ASSERT_EQ(m.ok_message_button.position, box({358, 86}, {422, 106}));
    struct probe {
        int x, y;
        tolm::test::rgba colour;
        char const* what;
    };
    tolm::test::rgba const white{255, 255, 255, 255};
    // The message starts at (18, 14) and its five glyphs of 6 end at 48, so x 47 is still text and
    // 49 is not. The hidden OK button would cover x 290 to 354, so its probe at 291 must show the
    // frame's fill.
    probe const probes[] = {
        {5, 5, tolm::test::check_clear_colour, "the backdrop outside the frame"},
        {430, 115, tolm::test::check_clear_colour, "the backdrop below the frame"},
        {14, 10, tolm::test::skin_rim(1), "the frame's corner"},
        {15, 60, tolm::test::skin_rim(1), "the frame's left edge"},
        {425, 109, tolm::test::skin_rim(1), "the frame's far corner"},
        {200, 60, tolm::test::skin_fill(1), "the frame's fill"},
        {18, 14, white, "the message's first glyph"},
        {47, 23, white, "the message's last glyph"},
        {49, 14, tolm::test::skin_fill(1), "after the message"},
        {291, 87, tolm::test::skin_fill(1), "the hidden OK button"},
        {358, 86, tolm::test::skin_rim(2), "the pressed button's corner"},
        {370, 100, tolm::test::skin_fill(2), "the pressed button's fill"},
        {385, 92, white, "the button's label"},
    };
    for (auto const& p : probes) {
        tolm::test::rgba const actual = pixel(p.x, p.y);
        // Only red, green and blue are compared; alpha is left out.
        EXPECT_EQ((std::array<unsigned char, 3>{actual[0], actual[1], actual[2]}),
                  (std::array<unsigned char, 3>{p.colour[0], p.colour[1], p.colour[2]}))
            << p.what << " at " << p.x << ", " << p.y;
    }
}

// A file-open box in a 640 x 480 view: its frame of 412 x 76 is centred.
class file_open_box_test : public containers_test {
protected:
    void SetUp() override {
        containers_test::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        dialog = &view->add_child<file_open_box>(view->get_root(), *skin, *font);
        view->resize(box({0, 0}, {640, 480}));
    }

    // Each confirmed path is appended to opened, so its size also counts how often the handler
    // ran.
    void show() {
        dialog->show([this](boost::filesystem::path const& path) { opened.push_back(path); });
    }

    file_open_box* dialog = nullptr;
    std::vector<boost::filesystem::path> opened;
};

TEST_F(file_open_box_test, it_lays_out_a_title_a_labelled_name_box_and_two_buttons) {
    file_open_box const& d = *dialog;
    EXPECT_FALSE(d.visible);
    EXPECT_EQ(d.frame.position, box({114, 202}, {526, 278}));
    EXPECT_EQ(d.grid.position, box({118, 206}, {522, 274}));
    // "Filename" is 8 x 6 = 48 wide and 10 high, centred in its 20-pixel row: 230 + 5 = 235.
    EXPECT_EQ(d.filename_label.position, box({118, 235}, {166, 245}));
    EXPECT_EQ(d.filename_label.text, "Filename");
    EXPECT_EQ(d.filename_box.position, box({186, 230}, {522, 250}));
    EXPECT_EQ(d.ok_button.position, box({390, 254}, {454, 274}));
    EXPECT_EQ(d.cancel_button.position, box({458, 254}, {522, 274}));

    draw_view();
    auto const lines = tolm::test::drawn_lines(view->get_renderer(), *font);
    // Holds because the dialog is the only widget with text in this view.
    EXPECT_TRUE(lines.empty()) << "hidden";
    show();
    draw_view();
    std::vector<std::string> texts;
    for (auto const& l : tolm::test::drawn_lines(view->get_renderer(), *font)) {
        texts.push_back(l.text);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Open File"), texts.end());
    // The title is the first line drawn. "Open File" is 9 x 6 = 54 wide, so it starts at 118 +
    // (404 - 54) / 2 = 293.
    EXPECT_EQ(tolm::test::drawn_lines(view->get_renderer(), *font).front().origin.x(), 293)
        << "the title is centred across the grid";
}

TEST_F(file_open_box_test, ok_passes_the_typed_name_as_a_path_and_cancel_passes_nothing) {
    show();
    EXPECT_TRUE(dialog->visible);
    // The name box needs the click first, so that the typed characters go to it.
    click(centre(dialog->filename_box));
    for (char const c : std::string("maps/a.jkl")) {
        type(c);
    }
    click(centre(dialog->ok_button));
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(opened, std::vector<boost::filesystem::path>{"maps/a.jkl"});

    // Shown again, the name starts empty; Cancel only closes it.
    dialog->filename_box.set_scroll_position(4);
    // The typed name and the scroll position set above are left over from the first use, so the
    // three checks below fail unless show resets them.
    show();
    EXPECT_EQ(dialog->filename_box.text, "");
    EXPECT_EQ(dialog->filename_box.cursor_position, 0U);
    EXPECT_EQ(dialog->filename_box.scroll_position, 0U);
    click(centre(dialog->filename_box));
    type('x');
    click(centre(dialog->cancel_button));
    EXPECT_FALSE(dialog->visible);
    EXPECT_EQ(opened.size(), 1U);
}

// A menu bar across a 640 x 480 view with two items, the first with two
// entries.
class menu_test : public containers_test {
protected:
    void SetUp() override {
        containers_test::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        bar = &view->add_child<menu_bar>(view->get_root(), *skin, *font);
        file = &bar->add_item(*view, "File");
        edit = &bar->add_item(*view, "Edit");
        file->add_item(*view, "Open", [this] { log.push_back("open"); });
        file->add_item(*view, "Quit", [this] { log.push_back("quit"); });
        // Lays everything out once, after the items and entries have been added.
        view->resize(box({0, 0}, {640, 480}));
    }

    // The item buttons of a grid, in the order they were added.
    std::vector<button*> items(grid_panel const& grid) const {
        std::vector<button*> found;
        // The view visits the newest child first, so inserting at the front restores the order of
        // adding. A child that is not a button would end up as a null pointer, so this suits only
        // grids that hold nothing but buttons.
        view->for_each_child(grid,
                             [&](widget& w) { found.insert(found.begin(), dynamic_cast<button*>(&w)); });
        return found;
    }

    menu_bar* bar = nullptr;
    popup_menu* file = nullptr;
    popup_menu* edit = nullptr;
    std::vector<std::string> log;
};

TEST_F(menu_test, items_stand_64_pixels_apart_in_the_bar_across_the_top) {
    EXPECT_EQ(bar->first_panel.position, box({0, 0}, {640, 22}));
    // The frame keeps its minimum height: 20-pixel cells and its padding.
    EXPECT_EQ(bar->frame.position, box({0, 0}, {640, 24}));
    EXPECT_EQ(bar->grid.column_count, 2);
    // Two columns of 64 without spacing, 2 pixels inside the frame: 2 + 128 = 130. The column
    // count follows the number of items added.
    EXPECT_EQ(bar->grid.position, box({2, 2}, {130, 22}));
    auto const buttons = items(bar->grid);
    ASSERT_EQ(buttons.size(), 2U);
    EXPECT_EQ(buttons[0]->position, box({2, 2}, {66, 16}));
    EXPECT_EQ(buttons[1]->position, box({66, 2}, {130, 16}));
    EXPECT_EQ(buttons[0]->frame.style, skin::menu_item_style);
    EXPECT_EQ(buttons[1]->label.text, "Edit");
    EXPECT_FALSE(file->visible);
    // Even while hidden the popup itself spans the view, as its input block needs; the visible
    // menu is its frame.
    EXPECT_EQ(file->position, box({0, 0}, {640, 480}));
}

TEST_F(menu_test, an_item_opens_its_popup_just_below_it_and_an_entry_runs_then_closes_it) {
    auto const buttons = items(bar->grid);
    click(centre(*buttons[1]));
    EXPECT_TRUE(edit->visible);
    EXPECT_FALSE(file->visible);
    // The left edge of the item and the bottom of its 20-pixel cell, 2 + 20 = 22, not the bottom
    // of the button at 16.
    EXPECT_EQ(edit->desired_position, point(66, 22));

    // While a popup is open its input block takes every other press.
    click(centre(*buttons[0]));
    // This press only closes the open popup and does not reach the item under it, so a second
    // click is needed to open the other menu.
    EXPECT_FALSE(edit->visible);
    EXPECT_FALSE(file->visible);
    click(centre(*buttons[0]));
    ASSERT_TRUE(file->visible);
    // Two entries of 64...
    EXPECT_EQ(file->frame.position, box({2, 22}, {134, 66}));
    auto const entries = items(file->grid);
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1]->position, box({4, 44}, {132, 58}));
    EXPECT_EQ(entries[1]->label.position.min.x(), 6) << "entries are aligned left";

    click(centre(*entries[1]));
    EXPECT_FALSE(file->visible);
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
}

TEST_F(menu_test, a_popup_near_the_right_edge_is_moved_left_to_end_at_the_edge) {
    file->set_desired_position(*view, {600, 470});
    // The frame is 132 x 44, so it is pushed back to 640 - 132 = 508 and 480 - 44 = 436. Negative
    // positions are raised to 0 below.
    EXPECT_EQ(file->frame.position, box({508, 436}, {640, 480}));
    file->set_desired_position(*view, {-20, -5});
    EXPECT_EQ(file->frame.position, box({0, 0}, {132, 44}));

    // A ninth item opens at 2 + 8 x 64 = 514, where the popup's frame of 132
    // does not fit.
    for (int i = 2; i < 8; ++i) {
        bar->add_item(*view, "More");
    }
    popup_menu& last = bar->add_item(*view, "Last");
    last.add_item(*view, "Only", nullptr);
    // The items were added after the last layout, so without this call centre would work from
    // positions that are out of date.
    view->layout();
    click(centre(*items(bar->grid).back()));
    ASSERT_TRUE(last.visible);
    // The wanted position keeps the item's 514; only the frame is moved, to 640 - 132 = 508.
    EXPECT_EQ(last.desired_position, point(514, 22));
    EXPECT_EQ(last.frame.position, box({508, 22}, {640, 46}));
    // An entry with an empty handler only closes the popup.
    click(centre(*items(last.grid).front()));
    EXPECT_FALSE(last.visible);
}

} // namespace
