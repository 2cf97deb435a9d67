/*
 * Checks where a view's layout places its widgets and what drawing then hands to the renderer. A
 * table pairs small widget trees with expected boxes: the parameterised test runs a row's builder
 * on the fixture's view, resizes the view, which lays the tree out, and compares the boxes of the
 * widgets the builder returned by name. The tests after it use the same view, font and skin
 * directly for glyph positions, repeated layout, depth and visibility. Font widths and kerning are
 * set before the resize, because a text is measured during layout.
 */
#include "base/gui/widgets/static_image.hpp"
#include "base/gui/widgets/static_text.hpp"
#include "gui_widgets.hpp"
#include "support/gui_harness.hpp"

#include <functional>
#include <map>

namespace {

using namespace tolm::gui;
using tolm::test::block;
using tolm::test::container;
using box = tolm::math::box<2, int>;

using layout_test = tolm::test::gui_test;

// A tree built in a view, the window box it is laid out in, and the boxes
// its named widgets must get.
struct layout_case {
    char const* name;
    box window;
    // Runs inside the test body on that test's own view, so a row holds only the recipe for a tree
    // and no widgets. The returned pointers refer to widgets added to that view and are used only
    // while it exists.
    std::function<std::map<std::string, widget*>(gui_view&, tolm::test::test_font&,
                                                 tolm::content::assets::texture const&)>
        build;
    // Keys must match names the builder returns. A returned widget that is not listed here is not
    // checked.
    std::map<std::string, box> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// layout_case. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(layout_case const& c, std::ostream* os) {
    *os << c.name;
}

// A 20 x 10 block with margins (left 1, right 2, top 3, bottom 4) in a root
// padded by 5: its minimum size is 23 x 17 in a 90 x 70 area.
std::function<std::map<std::string, widget*>(gui_view&, tolm::test::test_font&,
                                             tolm::content::assets::texture const&)>
margined_block(int horizontal, int vertical, std::uint32_t fill = 0, int x0 = 0, int width = 20) {
    // Captures by value because the lambda runs long after margined_block has returned and its
    // parameters are gone.
    return [=](gui_view& view, tolm::test::test_font&, tolm::content::assets::texture const&) {
        view.get_root().padding = {5, 5, 5, 5};
        block& b = view.add_child<block>(view.get_root(), width, 10);
        b.margin = {1, 2, 3, 4};
        b.horizontal_alignment = horizontal;
        b.vertical_alignment = vertical;
        b.fill = fill;
        // An empty box whose corner matters only to the row with unknown alignments. There x0 = 40
        // and y0 = 30 survive as the outer corner, and the left and top margins move the block to
        // (41, 33).
        b.position = box({x0, 30}, {x0, 30});
        return std::map<std::string, widget*>{{"block", &b}};
    };
}

// In a 100 x 80 window the padded area runs from (5, 5) to (95, 75). Start adds the left and top
// margins: 5 + 1 = 6 and 5 + 3 = 8. End subtracts the right and bottom ones: 95 - 2 = 93 and 75 -
// 4 = 71, then the block's size gives (73, 61). Centre adds the margins after the halved slack: 5
// + 33 + 1 = 39. The overflow at the end lets the left edge go negative: 45 - 2 - 92 = -49.
layout_case const layout_cases[] = {
    {"start",
     box({0, 0}, {100, 80}),
     margined_block(align_start, align_start),
     {{"block", box({6, 8}, {26, 18})}}},
    {"end",
     box({0, 0}, {100, 80}),
     margined_block(align_end, align_end),
     {{"block", box({73, 61}, {93, 71})}}},
    // (90 - 23) / 2 = 33 and (70 - 17) / 2 = 26.
    {"centre",
     box({0, 0}, {100, 80}),
     margined_block(align_centre, align_centre),
     {{"block", box({39, 34}, {59, 44})}}},
    {"fill both",
     box({0, 0}, {100, 80}),
     margined_block(align_start, align_start, fill_both),
     {{"block", box({6, 8}, {93, 71})}}},
    {"fill width keeps the height",
     box({0, 0}, {100, 80}),
     margined_block(align_end, align_end, fill_width),
     {{"block", box({6, 61}, {93, 71})}}},
    // An unknown alignment keeps the x0 and y0 the box had.
    {"other alignment keeps the corner",
     box({0, 0}, {100, 80}),
     margined_block(7, -1, 0, 40),
     {{"block", box({41, 33}, {61, 43})}}},
    // 95 wide in 90: the half of -5 truncates to -2.
    {"centred overflow",
     box({0, 0}, {100, 80}),
     margined_block(align_centre, align_start, 0, 0, 92),
     {{"block", box({4, 8}, {96, 18})}}},
    {"overflow at the end is not shrunk",
     box({0, 0}, {50, 40}),
     margined_block(align_end, align_end, 0, 0, 92),
     {{"block", box({-49, 21}, {43, 31})}}},
    {"the root's box is the window's",
     box({10, 20}, {110, 100}),
     margined_block(align_start, align_start),
     {{"block", box({16, 28}, {36, 38})}}},
    // A container's minimum size is its largest child plus its padding and
    // margins: (10 + 5 + 2, 9 + 9 + 2).
    {"a container measures its children",
     box({0, 0}, {100, 80}),
     [](gui_view& view, tolm::test::test_font&, tolm::content::assets::texture const&) {
         // The outer size is 17 x 20, so end alignment puts it at (83, 60) and the margins of 1
         // leave (84, 61) to (99, 79). Taking off the padding gives the children the area (86, 65)
         // to (96, 74).
         container& c = view.add_child<container>(view.get_root());
         c.padding = {2, 3, 4, 5};
         c.margin = {1, 1, 1, 1};
         c.horizontal_alignment = align_end;
         c.vertical_alignment = align_end;
         block& wide = view.add_child<block>(c, 10, 4);
         // Siblings are not stacked beside each other: each is aligned in the whole inner area, so
         // the two blocks overlap. This one ends at 96 and starts at 96 - 6 = 90.
         block& tall = view.add_child<block>(c, 6, 9);
         tall.horizontal_alignment = align_end;
         return std::map<std::string, widget*>{{"container", &c}, {"wide", &wide}, {"tall", &tall}};
     },
     {{"container", box({84, 61}, {99, 79})},
      {"wide", box({86, 65}, {96, 69})},
      {"tall", box({90, 65}, {96, 74})}}},
    {"an empty container is its padding and margins",
     box({0, 0}, {100, 80}),
     [](gui_view& view, tolm::test::test_font&, tolm::content::assets::texture const&) {
         // With no children the box is 2 + 3 = 5 wide and 4 + 5 = 9 high, moved right by the left
         // margin of 1.
         container& c = view.add_child<container>(view.get_root());
         c.padding = {2, 3, 4, 5};
         c.margin = {1, 2, 0, 0};
         return std::map<std::string, widget*>{{"container", &c}};
     },
     {{"container", box({1, 0}, {6, 9})}}},
    // A status image at the corners of a window, sized by its source box.
    {"images at the bottom corners",
     box({0, 0}, {1280, 720}),
     [](gui_view& view, tolm::test::test_font&, tolm::content::assets::texture const& skin) {
         auto& left = view.add_child<widgets::static_image>(view.get_root(), skin, box({0, 0}, {59, 60}));
         left.vertical_alignment = align_end;
         auto& right = view.add_child<widgets::static_image>(view.get_root(), skin, box({0, 0}, {59, 60}));
         right.horizontal_alignment = align_end;
         right.vertical_alignment = align_end;
         return std::map<std::string, widget*>{{"left", &left}, {"right", &right}};
     },
     {{"left", box({0, 660}, {59, 720})}, {"right", box({1221, 660}, {1280, 720})}}},
    // Only the source box's size counts; margins are not added to it.
    {"an image's minimum size is its source box",
     box({0, 0}, {100, 80}),
     [](gui_view& view, tolm::test::test_font&, tolm::content::assets::texture const& skin) {
         // The source is 7 x 16 and that is all the room the image gets, so its margins eat into
         // it: 7 - 1 - 1 = 5 wide and 16 - 2 - 2 = 12 high, starting at (1, 2).
         auto& image = view.add_child<widgets::static_image>(view.get_root(), skin, box({3, 4}, {10, 20}));
         image.margin = {1, 1, 2, 2};
         return std::map<std::string, widget*>{{"image", &image}};
     },
     {{"image", box({1, 2}, {6, 14})}}},
    // AB is 5 + 7 - 2 wide, XYZ 5 + 4 + 4: 13 wide, two lines of 10.
    {"a text measures its widest line and its lines",
     box({0, 0}, {100, 80}),
     [](gui_view& view, tolm::test::test_font& font, tolm::content::assets::texture const&) {
         font.set_width('A', 5);
         font.set_width('B', 7);
         font.set_width('X', 5);
         font.set_width('Y', 4);
         font.set_width('Z', 4);
         font.set_kerning('A', 'B', -2);
         // Centred horizontally at (100 - 13) / 2 = 43, with the odd pixel left over on the right.
         auto& text = view.add_child<widgets::static_text>(view.get_root(), font, "AB\nXYZ");
         text.horizontal_alignment = align_centre;
         // The empty middle line still counts, which makes the text 30 high. Unlike an image, a
         // text adds its margins to its minimum size, so the glyph area keeps its full 5 x 30 and
         // ends at 80 - 4 = 76.
         auto& margined = view.add_child<widgets::static_text>(view.get_root(), font, "A\n\nA");
         margined.margin = {1, 2, 3, 4};
         margined.vertical_alignment = align_end;
         return std::map<std::string, widget*>{{"text", &text}, {"margined", &margined}};
     },
     {{"text", box({43, 0}, {56, 20})}, {"margined", box({1, 46}, {6, 76})}}},
};

// Joins the GUI fixture with the row parameter, so every row starts from a freshly set up view,
// font and skin.
class layout_table_test : public layout_test, public ::testing::WithParamInterface<layout_case> {};

TEST_P(layout_table_test, each_widget_gets_its_box) {
    layout_case const& c = GetParam();
    auto const widgets = c.build(*view, *font, *skin);
    // The tree must be complete before this call, since it is what triggers the layout being
    // checked.
    view->resize(c.window);
    EXPECT_EQ(view->get_root().position, c.window);
    for (auto const& [name, expected] : c.expected) {
        // at() throws if the builder did not return that name, so a misspelt key fails the test
        // instead of passing unnoticed.
        EXPECT_EQ(widgets.at(name)->position, expected) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(trees, layout_table_test, ::testing::ValuesIn(layout_cases));

TEST_F(layout_test, a_text_draws_its_glyphs_from_the_top_left_corner_line_by_line) {
    font->set_width('A', 5);
    font->set_width('B', 7);
    font->set_kerning('A', 'B', -2);
    font->set_kerning('B', 'X', 50); // never applied: a line starts without a previous character
    // X, Y and Z keep the test font's default width of 6, so the text is 18 x 20 and starts at
    // ((100 - 18) / 2, (80 - 20) / 2) = (41, 30).
    auto& text = view->add_child<widgets::static_text>(view->get_root(), *font, "AB\nXYZ");
    text.horizontal_alignment = align_centre;
    text.vertical_alignment = align_centre;
    view->resize(box({0, 0}, {100, 80}));
    draw_view();

    using line = tolm::test::drawn_line;
    EXPECT_EQ(tolm::test::drawn_lines(view->get_renderer(), *font),
              (std::vector<line>{{{41, 30}, 2, "AB"}, {{41, 40}, 2, "XYZ"}}));
    auto const glyphs = tolm::test::sprites_of(view->get_renderer(), font->get_texture());
    ASSERT_EQ(glyphs.size(), 5U);
    // A covers 41 to 46. B starts at 41 + 5 - 2 = 44, so kerning makes the two boxes overlap. Z,
    // the fifth glyph, starts at 41 + 6 + 6 = 53 on the second line.
    EXPECT_EQ(glyphs[0].screen_box, box({41, 30}, {46, 40}));
    EXPECT_EQ(glyphs[1].screen_box, box({44, 30}, {51, 40}));
    EXPECT_EQ(glyphs[4].screen_box, box({53, 40}, {59, 50}));
}

TEST_F(layout_test, layout_keeps_the_root_box_and_measures_afresh) {
    auto& text = view->add_child<widgets::static_text>(view->get_root(), *font, "AB");
    text.horizontal_alignment = align_end;
    view->resize(box({0, 0}, {100, 80}));
    EXPECT_EQ(text.position, box({88, 0}, {100, 10}));

    // layout() takes no window box, so it has to reuse the one the root got from resize. The new
    // text is four default widths and two lines, 24 x 20, and its left edge moves from 88 to 76
    // while the right edge stays at 100.
    text.text = "ABCD\nE";
    view->layout();
    EXPECT_EQ(view->get_root().position, box({0, 0}, {100, 80}));
    EXPECT_EQ(text.position, box({76, 0}, {100, 20}));
}

// A widget's depth is its parent's depth plus its own depth_offset. With 3 on the root, outer
// lands on 3 + 1 = 4 and inner on 4 + 5 = 9.
TEST_F(layout_test, depth_grows_down_the_tree_and_hidden_subtrees_draw_nothing) {
    auto& outer = view->add_child<widgets::static_image>(view->get_root(), *skin, box({0, 0}, {4, 4}));
    auto& inner = view->add_child<widgets::static_image>(outer, *skin, box({0, 0}, {2, 2}));
    inner.depth_offset = 5;
    auto& hidden = view->add_child<container>(view->get_root());
    hidden.visible = false;
    // The image itself stays visible; only its parent is hidden, which must be enough to keep it
    // from being drawn.
    view->add_child<widgets::static_image>(hidden, *skin, box({0, 0}, {8, 8}));
    view->get_root().depth_offset = 3;
    view->resize(box({0, 0}, {16, 16}));
    draw_view();

    auto const& sprites = view->get_renderer().get_sprites();
    ASSERT_EQ(sprites.size(), 2U);
    EXPECT_EQ(sprites[0].depth, 4);
    EXPECT_EQ(sprites[0].screen_box, box({0, 0}, {4, 4}));
    EXPECT_EQ(sprites[1].depth, 9);
    EXPECT_EQ(sprites[1].screen_box, box({0, 0}, {2, 2}));

    hidden.visible = true;
    draw_view();
    // The count covers this draw alone: the two earlier sprites plus the one that was hidden.
    EXPECT_EQ(view->get_renderer().get_sprites().size(), 3U);
}

} // namespace
