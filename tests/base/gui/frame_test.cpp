/*
 * Runs the application's own frame loop with a GUI view set on a layer, to check that window size,
 * cursor, buttons and typed text all reach an edit box.
 */
#include "base/content/loaders/shader_loader.hpp"
#include "base/gui/gui_view.hpp"
#include "base/gui/widgets/edit_box.hpp"
#include "support/frame_harness.hpp"
#include "support/gui_harness.hpp"

#include <SFML/Window/Mouse.hpp>

namespace {

using namespace tolm::test;
using box = tolm::math::box<2, int>;

using frame_gui_test = frame_fixture;

TEST_F(frame_gui_test, the_frame_sizes_a_gui_view_and_feeds_it_the_cursor_buttons_and_typed_text) {
    test_font font;
    auto const skin = make_skin();
    scripted_devices devices;
    auto const& shader = app->get_content_manager().load<tolm::content::assets::shader>("gui.glsl");
    tolm::gui::gui_view view(shader, devices);
    auto& edit = view.add_child<tolm::gui::widgets::edit_box>(view.get_root(), *skin, font, "");
    edit.fill = tolm::gui::fill_width;
    app->set_view(test_layer::high, &view);

    input.mouse_position = {100, 5};
    // The press comes two frames before the text events, because typed characters go only to a
    // widget that already has the focus.
    input.actions[1] = [&] { devices.buttons = {sf::Mouse::Left}; };
    input.actions[2] = [&] { devices.buttons = {}; };
    input.events[3] = {make_text_event('h'), make_text_event('i')};
    // Frames 0 to 4 run, which accounts for the five cursor entries compared at the end.
    close_at(4);
    app->run();

    EXPECT_EQ(view.get_root().position, box({0, 0}, {1280, 720}));
    EXPECT_EQ(edit.position, box({0, 0}, {1280, 10}));
    EXPECT_EQ(view.get_mouse_over_widget(), &edit);
    EXPECT_TRUE(edit.has_focus);
    EXPECT_EQ(edit.text, "hi");
    EXPECT_EQ(edit.cursor_position, 2U);
    // The cursor stays visible while the view has the mouse.
    EXPECT_EQ(input.cursor_visible, std::vector<bool>(5, true));
}

} // namespace
