#pragma once

#include "base/math/vector.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>

namespace tolm {

// What the main loop and its presenters read from the window and set on it
// besides drawing: its pending events, the mouse position, the cursor's
// visibility and place, and which keys and mouse buttons are held.
class window_input {
public:
    virtual ~window_input() = default;

    // Takes the next pending event; false when none is left.
    virtual bool poll_event(sf::Window& window, sf::Event& event) = 0;
    // The mouse position relative to the window.
    virtual math::vector<2, int> get_mouse_position(sf::Window const& window) const = 0;
    virtual void set_mouse_cursor_visible(sf::Window& window, bool visible) = 0;
    // Moves the cursor to a position relative to the window.
    virtual void set_mouse_position(sf::Window& window, math::vector<2, int> const& position) = 0;
    // Keys 0 to 100 and buttons 0 to 4 by the window library's numbers.
    virtual bool is_key_pressed(int key) const = 0;
    virtual bool is_mouse_button_pressed(int button) const = 0;
};

// The window input of the running program.
class sfml_window_input : public window_input {
public:
    bool poll_event(sf::Window& window, sf::Event& event) override { return window.pollEvent(event); }
    math::vector<2, int> get_mouse_position(sf::Window const& window) const override {
        sf::Vector2i const position = sf::Mouse::getPosition(window);
        return {position.x, position.y};
    }
    void set_mouse_cursor_visible(sf::Window& window, bool visible) override {
        window.setMouseCursorVisible(visible);
    }
    void set_mouse_position(sf::Window& window, math::vector<2, int> const& position) override {
        sf::Mouse::setPosition(sf::Vector2i(position.x(), position.y()), window);
    }
    bool is_key_pressed(int key) const override {
        return sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(key));
    }
    bool is_mouse_button_pressed(int button) const override {
        return sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(button));
    }
};

} // namespace tolm
