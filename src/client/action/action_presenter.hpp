#pragma once

#include "base/application_presenter.hpp"
#include "base/input/passthrough_input_adapter.hpp"
#include "base/math/vector.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/time.hpp"

#include <array>

namespace tolm::client {
class application;
}

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::client::action {

// The presenter of the action place: owns the input adapter of the action
// view, which passes it the mouse and the keyboard on every step. It polls
// the fixed controls through the frame's window input, finds their press and
// release edges and turns them into the player's actions.
class action_presenter : public application_presenter {
public:
    // Key codes 0 to 100, mouse buttons 0 to 4.
    static constexpr int key_count = 101;
    static constexpr int button_count = 5;

    explicit action_presenter(application& app);

    // Puts the action view at its layer, follows the window's focus and
    // centres the cursor.
    void start(utility::event_bus& bus) override;

    // Mouse look while the window has the focus, then the button edges.
    void handle_mouse_input(utility::time const& time);
    // Walking and flying from the held keys, then the key edges.
    void handle_keyboard_input(utility::time const& time);

    void on_keyboard_key_down(utility::time const& time, int key, bool shift, bool control, bool alt);
    void on_keyboard_key_up(utility::time const& time, int key, bool shift, bool control, bool alt);
    void on_mouse_button_down(utility::time const& time, math::vector<2, int> const& position, int button);
    void on_mouse_button_up(utility::time const& time, math::vector<2, int> const& position, int button);

    input::input_adapter& get_input_adapter() { return adapter; }

private:
    // The running level's started presenter, or null.
    game::world::level_presenter* level();
    // Held now; nothing is held while the window lacks the focus.
    bool is_key_down(int key) const;
    bool is_button_down(int button) const;
    void centre_cursor();

    bool has_focus = true;
    application& app;
    input::passthrough_input_adapter<action_presenter> adapter;
    std::array<bool, key_count> key_down{};
    std::array<bool, button_count> button_down{};
};

} // namespace tolm::client::action
