#pragma once

#include "base/graphics/gui_renderer.hpp"
#include "base/math/box.hpp"
#include "base/math/vector.hpp"
#include "base/utility/time.hpp"

#include <cstdint>

namespace tolm::gui {

class gui_view;

// Values of horizontal_alignment and vertical_alignment; any other value
// keeps the widget's current x0 or y0.
inline constexpr int align_start = 0;
inline constexpr int align_end = 1;
inline constexpr int align_centre = 2;

// Bits of fill: stretch to the full width or height of the area.
inline constexpr std::uint32_t fill_width = 0x1;
inline constexpr std::uint32_t fill_height = 0x2;
inline constexpr std::uint32_t fill_both = fill_width | fill_height;

// Space on each side of a box, in pixels.
struct edges {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// A node of a GUI view's tree. Its parent gives it a box by layout; it draws
// by queueing sprites and receives the mouse and keyboard events that the
// view routes to it. Boxes are window pixels, y growing downwards.
class widget {
public:
    // Neither drawn nor hit when false, and neither are its descendants.
    bool visible = true;
    // Added to the parent's depth to give this widget's drawing depth.
    int depth_offset = 1;
    // The screen box, set by layout.
    math::box<2, int> position;
    // Kept around the widget inside the area its parent gives it.
    edges margin;
    // Kept inside the widget around its children.
    edges padding;
    int horizontal_alignment = align_start;
    int vertical_alignment = align_start;
    std::uint32_t fill = 0;
    // The cell in a grid panel parent and the cells it covers.
    int grid_column = 0;
    int grid_row = 0;
    int grid_column_span = 1;
    int grid_row_span = 1;

    widget() = default;
    widget(widget const&) = delete;
    widget& operator=(widget const&) = delete;
    virtual ~widget() = default;

    // The box a child is laid out with: by default the placement rule in the
    // widget's box less its padding.
    virtual math::box<2, int> get_child_position(gui_view const& view, widget const& child) const;
    // Only the width and height of the box count; x0 and y0 are 0 unless a
    // widget says otherwise. By default the largest child width and height
    // plus padding and margin, computed afresh each time.
    virtual math::box<2, int> get_minimum_size(gui_view const& view) const;

    virtual bool wants_mouse_input() const { return false; }
    virtual void on_mouse_over(utility::time const&) {}
    virtual void on_mouse_out(utility::time const&) {}
    // The point is relative to the widget's top-left corner.
    virtual void on_mouse_down(utility::time const&, math::vector<2, int> const& /*point*/, int /*button*/) {}
    virtual void on_mouse_up(utility::time const&, math::vector<2, int> const& /*point*/, int /*button*/) {}
    virtual bool wants_keyboard_focus() const { return false; }
    virtual void on_gain_keyboard_focus(utility::time const&) {}
    virtual void on_lost_keyboard_focus(utility::time const&) {}
    virtual void on_text_entered(utility::time const&, char) {}
    virtual void on_key_down(utility::time const&, int /*key*/, bool /*shift*/, bool /*control*/,
                             bool /*alt*/) {}
    virtual void on_key_up(utility::time const&, int /*key*/, bool /*shift*/, bool /*control*/,
                           bool /*alt*/) {}
    // Queues the widget's own sprites; its children draw themselves.
    virtual void draw(utility::time const&, graphics::gui_renderer&, int /*depth*/) const {}

    // The child at its minimum size, stretched by its fill, aligned in the
    // area and shrunk by its margins. A child larger than the area keeps its
    // size and overflows it.
    math::box<2, int> get_default_child_position(gui_view const& view, widget const& child,
                                                 math::box<2, int> const& area) const;

    // The box shrunk by edges on each side.
    static math::box<2, int> shrink(math::box<2, int> const& box, edges const& e);
};

} // namespace tolm::gui
