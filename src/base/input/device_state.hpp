#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

namespace tolm::input {

// Which mouse buttons and keys are held now, by the window library's numbers
// (buttons 0 left, 1 right, 2 middle, 3 and 4 the extra ones; keys 0 to 100).
class device_state {
public:
    virtual ~device_state() = default;

    virtual bool is_mouse_button_pressed(int button) const = 0;
    virtual bool is_key_pressed(int key) const = 0;
};

// The devices as the window library polls them.
class sfml_device_state : public device_state {
public:
    bool is_mouse_button_pressed(int button) const override {
        return sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
    }
    bool is_key_pressed(int key) const override {
        return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
    }

    // The one instance that adapters poll unless they are given another.
    static sfml_device_state const& get() {
        static sfml_device_state const devices;
        return devices;
    }
};

} // namespace tolm::input
