#pragma once

#include "base/input/device_state.hpp"
#include "base/input/input_adapter.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <array>

namespace tolm::input {

// Feeds a GUI view: remembers the cursor, polls the mouse buttons and keys
// once per step and turns their changes into the view's button and key
// events, with key repeat. V is the view type.
template <typename V>
class gui_input_adapter : public input_adapter {
public:
    static constexpr int mouse_button_count = 5;
    static constexpr int key_count = 101;
    static_assert(sf::Keyboard::KeyCount == key_count);

    // A key held longer than this repeats, every repeat_interval seconds.
    static constexpr double repeat_delay = 0.5;
    static constexpr double repeat_interval = 0.05;

    struct key_record {
        bool down = false;
        double held_seconds = 0.0;
    };

    // The devices are polled each step; they must outlive the adapter.
    explicit gui_input_adapter(V& view, device_state const& devices = sfml_device_state::get())
        : view(view), devices(devices) {}

    void set_mouse_cursor_position(utility::time const& time, math::vector<2, int> const& position) override {
        mouse_position = position;
        view.set_mouse_cursor_position(time, position);
    }

    bool wants_mouse_focus() const override { return view.wants_mouse_focus(); }
    // The cursor stays visible while this adapter has the mouse.
    bool hide_mouse_cursor() const override { return false; }
    bool wants_keyboard_focus() const override { return view.wants_keyboard_focus(); }

    void handle_mouse_input(utility::time const& time) override {
        if (!view.wants_mouse_focus()) {
            return;
        }
        for (int button = 0; button < mouse_button_count; ++button) {
            bool const pressed = devices.is_mouse_button_pressed(button);
            bool& down = mouse_button_down[button];
            if (down && !pressed) {
                view.on_mouse_button_up(time, mouse_position, button);
            } else if (!down && pressed) {
                view.on_mouse_button_down(time, mouse_position, button);
            }
            down = pressed;
        }
    }

    // Without a focus widget the keys are not read, so a key still held when
    // a widget gains the focus goes down on the next step.
    void handle_keyboard_input(utility::time const& time) override {
        if (!view.wants_keyboard_focus()) {
            return;
        }
        bool const shift = pressed(sf::Keyboard::LShift) || pressed(sf::Keyboard::RShift);
        bool const control = pressed(sf::Keyboard::LControl) || pressed(sf::Keyboard::RControl);
        bool const alt = pressed(sf::Keyboard::LAlt) || pressed(sf::Keyboard::RAlt);

        for (int key = 0; key < key_count; ++key) {
            bool const now = pressed(key);
            key_record& state = key_state[key];
            if (state.down && now) {
                state.held_seconds += time.get_elapsed_seconds();
                while (state.held_seconds > repeat_delay) {
                    state.held_seconds -= repeat_interval;
                    if (view.wants_keyboard_focus()) {
                        view.on_keyboard_key_down(time, key, shift, control, alt);
                    }
                }
            } else if (state.down) {
                view.on_keyboard_key_up(time, key, shift, control, alt);
                state.down = false;
            } else if (now) {
                view.on_keyboard_key_down(time, key, shift, control, alt);
                state.down = true;
                state.held_seconds = 0.0;
            }
        }
    }

    void handle_text_input(utility::time const& time, char c) override {
        view.on_keyboard_text_entered(time, c);
    }

    math::vector<2, int> const& get_mouse_position() const { return mouse_position; }
    bool is_mouse_button_down(int button) const { return mouse_button_down[button]; }
    key_record const& get_key_state(int key) const { return key_state[key]; }

private:
    bool pressed(int key) const { return devices.is_key_pressed(key); }

    V& view;
    math::vector<2, int> mouse_position;
    std::array<bool, mouse_button_count> mouse_button_down{};
    std::array<key_record, key_count> key_state{};
    device_state const& devices;
};

} // namespace tolm::input
