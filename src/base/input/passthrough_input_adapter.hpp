#pragma once

#include "base/input/input_adapter.hpp"

namespace tolm::input {

// Takes every focus, hides the cursor and passes mouse and keyboard handling
// to a T that polls the devices itself. Cursor positions and text are ignored.
template <typename T>
class passthrough_input_adapter : public input_adapter {
public:
    explicit passthrough_input_adapter(T& target) : target(target) {}

    void set_mouse_cursor_position(utility::time const&, math::vector<2, int> const&) override {}
    bool wants_mouse_focus() const override { return true; }
    bool hide_mouse_cursor() const override { return true; }
    bool wants_keyboard_focus() const override { return true; }

    void handle_mouse_input(utility::time const& time) override { target.handle_mouse_input(time); }
    void handle_keyboard_input(utility::time const& time) override { target.handle_keyboard_input(time); }
    void handle_text_input(utility::time const&, char) override {}

private:
    T& target;
};

} // namespace tolm::input
