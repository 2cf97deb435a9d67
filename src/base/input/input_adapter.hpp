#pragma once

#include "base/math/vector.hpp"
#include "base/utility/time.hpp"

namespace tolm::input {

// What a view offers to take mouse, keyboard and typed text. The frame gives
// mouse and keyboard to the highest-layer adapter that wants each.
class input_adapter {
public:
    virtual ~input_adapter() = default;

    // The mouse position scaled to the view, on every update step.
    virtual void set_mouse_cursor_position(utility::time const& time,
                                           math::vector<2, int> const& position) = 0;
    virtual bool wants_mouse_focus() const = 0;
    virtual bool hide_mouse_cursor() const = 0;
    virtual bool wants_keyboard_focus() const = 0;

    virtual void handle_mouse_input(utility::time const& time) = 0;
    virtual void handle_keyboard_input(utility::time const& time) = 0;
    // One printable character (32 to 126).
    virtual void handle_text_input(utility::time const& time, char c) = 0;
};

} // namespace tolm::input
