#include "client/action/action_presenter.hpp"

#include "base/events/window_focus.hpp"
#include "client/action/action_view.hpp"
#include "client/application.hpp"

#include <SFML/Window/Mouse.hpp>

namespace tolm::client::action {

action_presenter::action_presenter(application& app) : app(app), adapter(*this) {}

void action_presenter::start(utility::event_bus& bus) {
    action_view& view = app.get_action_view();
    view.presenter = this;
    app.set_view(view_layer::action, &view);
    bus.add_handler<events::window_focus>(
        [this](events::window_focus& event) { has_focus = event.has_focus; });

    sf::Window& window = app.get_window();
    sf::Vector2u const size = window.getSize();
    sf::Mouse::setPosition(sf::Vector2i(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)), window);
}

// The player's controls are not bound yet: mouse and keyboard do nothing.
void action_presenter::handle_mouse_input(utility::time const&) {}

void action_presenter::handle_keyboard_input(utility::time const&) {}

} // namespace tolm::client::action
