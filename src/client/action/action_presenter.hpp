#pragma once

#include "base/application_presenter.hpp"
#include "base/input/passthrough_input_adapter.hpp"
#include "base/utility/event_bus.hpp"
#include "base/utility/time.hpp"

namespace tolm::client {
class application;
}

namespace tolm::client::action {

// The presenter of the action place: owns the input adapter of the action
// view, which passes it the mouse and the keyboard on every step.
class action_presenter : public application_presenter {
public:
    explicit action_presenter(application& app);

    // Puts the action view at its layer, follows the window's focus and
    // centres the cursor.
    void start(utility::event_bus& bus) override;

    void handle_mouse_input(utility::time const& time);
    void handle_keyboard_input(utility::time const& time);

    input::input_adapter& get_input_adapter() { return adapter; }

private:
    bool has_focus = true;
    application& app;
    input::passthrough_input_adapter<action_presenter> adapter;
};

} // namespace tolm::client::action
