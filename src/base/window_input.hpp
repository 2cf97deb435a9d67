#pragma once

#include "base/math/vector.hpp"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>

namespace tolm {

// What the main loop reads from the window and sets on it besides drawing:
// its pending events, the mouse position and the cursor's visibility.
class window_input {
public:
    virtual ~window_input() = default;

    // Takes the next pending event; false when none is left.
    virtual bool poll_event(sf::Window& window, sf::Event& event) = 0;
    // The mouse position relative to the window.
    virtual math::vector<2, int> get_mouse_position(sf::Window const& window) const = 0;
    virtual void set_mouse_cursor_visible(sf::Window& window, bool visible) = 0;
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
};

} // namespace tolm
