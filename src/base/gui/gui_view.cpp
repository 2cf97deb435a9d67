/*
 * Lays out, draws and hit-tests a widget tree, and forwards input to it. The three walks recurse
 * through for_each_child, passing a box or an accumulated depth down. Cursor moves set
 * mouse_over_widget, which the button handlers read instead of searching again, and a press sets
 * keyboard_focus_widget, which the key and text handlers read. The boxes must be laid out before a
 * cursor position is looked up in them.
 */
#include "base/gui/gui_view.hpp"

#include <limits>

namespace tolm::gui {

namespace {

// Inclusive on all four edges.
bool contains(math::box<2, int> const& box, math::vector<2, int> const& point) {
    // Boxes that share an edge both contain its points: x = 10 lies in 0..10 and in 10..20, and
    // the depth rule then decides between them.
    return box.min.x() <= point.x() && point.x() <= box.max.x() && box.min.y() <= point.y() &&
           point.y() <= box.max.y();
}

} // namespace

// make_root stores into children, so children must stay declared before root. The renderer does
// not exist yet while the root panel is constructed.
gui_view::gui_view(content::assets::shader const& shader, input::device_state const& devices)
    : input_adapter(*this, devices), root(make_root()), renderer(shader) {}

gui_view::~gui_view() = default;

widgets::panel& gui_view::make_root() {
    auto made = std::make_unique<widgets::panel>(*this);
    widgets::panel& panel = *made;
    // The panel lives on the heap, so the reference stays valid after the move and when the map or
    // the vector grows.
    children[nullptr].push_back(std::move(made));
    return panel;
}

void gui_view::resize(math::box<2, int> const& view_size) {
    layout(root, view_size);
}

void gui_view::layout() {
    layout(root, root.position);
}

void gui_view::layout(widget& w, math::box<2, int> const& box) {
    w.position = box;
    // The box has to be stored first, because the default get_child_position places children
    // inside it.
    for_each_child(w, [&](widget& child) { layout(child, w.get_child_position(*this, child)); });
}

void gui_view::draw(utility::time const& time, math::box<2, int> const& view_size, graphics::render_target&) {
    // The frame has made its target current already.
    renderer.begin(view_size);
    draw(time, root, root.depth_offset);
    renderer.end();
}

void gui_view::draw(utility::time const& time, widget const& w, int depth) {
    if (!w.visible) {
        return;
    }
    w.draw(time, renderer, depth);
    // Offsets add up along the path: under a widget at depth 3, a child with offset 2 draws at 5.
    for_each_child(w, [&](widget const& child) { draw(time, child, depth + child.depth_offset); });
}

std::pair<widget*, int> gui_view::get_mouse_over_widget(math::vector<2, int> const& point, widget& from,
                                                        int depth) {
    std::pair<widget*, int> best(nullptr, std::numeric_limits<int>::min());
    if (!from.visible) {
        return best;
    }
    // A widget that takes the mouse hides its own children.
    if (from.wants_mouse_input() && contains(from.position, point)) {
        return {&from, depth};
    }
    // Children come most recent first, so on equal depths the later visited,
    // earlier added one wins.
    for_each_child(from, [&](widget& child) {
        // The box of from does not limit this search, so a child that overflows its parent can
        // still be hit.
        auto const found = get_mouse_over_widget(point, child, depth + child.depth_offset);
        if (found.first != nullptr && (best.first == nullptr || found.second >= best.second)) {
            best = found;
        }
    });
    return best;
}

void gui_view::set_mouse_cursor_position(utility::time const& time, math::vector<2, int> const& point) {
    widget* const found = get_mouse_over_widget(point, root, root.depth_offset).first;
    if (found == mouse_over_widget) {
        return;
    }
    if (mouse_over_widget != nullptr) {
        mouse_over_widget->on_mouse_out(time);
    }
    if (found != nullptr) {
        found->on_mouse_over(time);
    }
    // Changes only after both calls, so a handler that asks the view still gets the previous
    // widget.
    mouse_over_widget = found;
}

void gui_view::on_mouse_button_down(utility::time const& time, math::vector<2, int> const& point,
                                    int button) {
    // The target comes from the last set_mouse_cursor_position, which must run before this; the
    // point only supplies the widget's local coordinates.
    if (mouse_over_widget != nullptr) {
        mouse_over_widget->on_mouse_down(time, point - mouse_over_widget->position.min, button);
    }
    // The focus follows every press, also onto no widget at all.
    widget* const pressed = mouse_over_widget;
    if (pressed == keyboard_focus_widget) {
        return;
    }
    if (keyboard_focus_widget != nullptr) {
        keyboard_focus_widget->on_lost_keyboard_focus(time);
    }
    if (pressed != nullptr) {
        pressed->on_gain_keyboard_focus(time);
    }
    keyboard_focus_widget = pressed;
}

void gui_view::on_mouse_button_up(utility::time const& time, math::vector<2, int> const& point, int button) {
    // The release goes to the widget now under the cursor, not to the one that was pressed, so
    // widgets keep their own pressed flag.
    if (mouse_over_widget != nullptr) {
        mouse_over_widget->on_mouse_up(time, point - mouse_over_widget->position.min, button);
    }
}

void gui_view::on_keyboard_key_down(utility::time const& time, int key, bool shift, bool control, bool alt) {
    if (keyboard_focus_widget != nullptr) {
        keyboard_focus_widget->on_key_down(time, key, shift, control, alt);
    }
}

void gui_view::on_keyboard_key_up(utility::time const& time, int key, bool shift, bool control, bool alt) {
    if (keyboard_focus_widget != nullptr) {
        keyboard_focus_widget->on_key_up(time, key, shift, control, alt);
    }
}

void gui_view::on_keyboard_text_entered(utility::time const& time, char c) {
    if (keyboard_focus_widget != nullptr) {
        keyboard_focus_widget->on_text_entered(time, c);
    }
}

} // namespace tolm::gui
