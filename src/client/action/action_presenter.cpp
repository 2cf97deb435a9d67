/*
 * Polled input becomes the player's actions here. On each step the held keys and buttons are
 * compared with the states kept from the step before, and a difference calls a press or release
 * handler. The cursor's offset and the walking keys act directly on every step instead. Both
 * routes reach the camera, the player and the inventory through level(), and are dropped there
 * while no level has started. Without the focus every key and button reads as up, so losing it
 * releases whatever was held.
 */
#include "client/action/action_presenter.hpp"

#include "base/events/exit.hpp"
#include "base/events/window_focus.hpp"
#include "client/action/action_view.hpp"
#include "client/application.hpp"
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/level_presenter.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cmath>

namespace tolm::client::action {

namespace {

using key = sf::Keyboard::Key;

constexpr int code(key k) {
    return static_cast<int>(k);
}

// The hotkey bin of F2 and the bins that G fills.
constexpr int hotkey_bin = 42;
constexpr int last_filled_bin = 15;
// Degrees per second for a cursor half a window's width from the centre.
constexpr double look_rate = 20000.0;

} // namespace

action_presenter::action_presenter(application& app) : app(app), adapter(*this) {}

// The view must know its presenter before it goes to its layer, because it gives no input adapter
// without one. The focus handler captures this presenter, which therefore has to live as long as
// the bus may call it.
void action_presenter::start(utility::event_bus& bus) {
    action_view& view = app.get_action_view();
    view.presenter = this;
    app.set_view(view_layer::action, &view);
    bus.add_handler<events::window_focus>(
        [this](events::window_focus& event) { has_focus = event.has_focus; });
    // Mouse look measures from the centre, so the first step would otherwise turn the camera by
    // wherever the cursor happened to be.
    centre_cursor();
}

// Looked up anew on each call rather than stored, so a replaced level leaves no stale pointer;
// callers must test for null.
game::world::level_presenter* action_presenter::level() {
    auto* const current = app.get_level_state().current.get();
    return current != nullptr && current->is_started() ? current : nullptr;
}

bool action_presenter::is_key_down(int k) const {
    return has_focus && app.get_window_input().is_key_pressed(k);
}

bool action_presenter::is_button_down(int button) const {
    return has_focus && app.get_window_input().is_mouse_button_pressed(button);
}

void action_presenter::centre_cursor() {
    sf::Window& window = app.get_window();
    sf::Vector2u const size = window.getSize();
    app.get_window_input().set_mouse_position(window,
                                              {static_cast<int>(size.x / 2), static_cast<int>(size.y / 2)});
}

// The offset from the centre sets a turning rate, scaled by the step's length. In a window 800
// wide, a cursor at x = 410 gives dx = 10, 10 / 400 = 0.025 and 500 degrees per second; a step of
// 0.01 s then yaws by -5 degrees.
void action_presenter::handle_mouse_input(utility::time const& time) {
    sf::Window& window = app.get_window();
    sf::Vector2u const size = window.getSize();
    // A size of 0 would make the half width or half height below a zero divisor.
    if (has_focus && size.x > 0 && size.y > 0) {
        // Read before the cursor is put back, or the offset would be lost.
        math::vector<2, int> const cursor = app.get_window_input().get_mouse_position(window);
        centre_cursor();
        // Measured from the centre the cursor is put back to, so that an odd
        // width or height turns nothing by itself.
        double const half_width = 0.5 * static_cast<double>(size.x);
        // The size is unsigned; without the cast a cursor left of the centre would wrap to a huge
        // positive offset.
        double const dx = cursor.x() - static_cast<int>(size.x / 2);
        double const dy = cursor.y() - static_cast<int>(size.y / 2);
        double const dt = time.get_elapsed_seconds();
        if (auto* const l = level()) {
            l->yaw_camera(-(dx / half_width) * look_rate * dt);
            l->pitch_camera(-(dy / half_width) * look_rate * dt);
        }
    }

    math::vector<2, int> const position = app.get_window_input().get_mouse_position(window);
    for (int b = 0; b < button_count; ++b) {
        // A button held when the focus goes reads as up here, so its release handler still runs
        // and firing does not stay on.
        bool const down = is_button_down(b);
        auto& was = button_down[static_cast<std::size_t>(b)];
        if (down && !was) {
            on_mouse_button_down(time, position, b);
        } else if (!down && was) {
            on_mouse_button_up(time, position, b);
        }
        was = down;
    }
}

// Opposite keys cancel out, and the sum is brought to length 1 so that diagonals are no faster: W
// and D give (1, 1, 0), squared length 2, and so about (0.707, 0.707, 0).
void action_presenter::handle_keyboard_input(utility::time const& time) {
    math::vector<3, float> walk;
    if (is_key_down(code(key::W))) {
        walk = walk + math::vector<3, float>(0.0f, 1.0f, 0.0f);
    }
    if (is_key_down(code(key::A))) {
        walk = walk + math::vector<3, float>(-1.0f, 0.0f, 0.0f);
    }
    if (is_key_down(code(key::S))) {
        walk = walk + math::vector<3, float>(0.0f, -1.0f, 0.0f);
    }
    if (is_key_down(code(key::D))) {
        walk = walk + math::vector<3, float>(1.0f, 0.0f, 0.0f);
    }
    float const squared = math::dot(walk, walk);
    // The squared length can only be 0, 1 or 2 here, so the threshold just keeps the zero vector
    // from being divided by 0.
    walk = squared > 1.1920929e-7f ? walk / std::sqrt(squared) : math::vector<3, float>();
    if (auto* const l = level()) {
        if (is_key_down(code(key::F))) {
            l->fly();
        }
        // Called with the zero vector too, so the level also hears that no walking key is held.
        l->translate_camera(walk);
    }

    bool const shift = is_key_down(code(key::LShift)) || is_key_down(code(key::RShift));
    bool const control = is_key_down(code(key::LControl)) || is_key_down(code(key::RControl));
    bool const alt = is_key_down(code(key::LAlt)) || is_key_down(code(key::RAlt));
    // Edges found in the same step are reported in ascending key code, not in the order of the
    // presses.
    for (int k = 0; k < key_count; ++k) {
        bool const down = is_key_down(k);
        auto& was = key_down[static_cast<std::size_t>(k)];
        if (was && !down) {
            on_keyboard_key_up(time, k, shift, control, alt);
            was = false;
        } else if (!was && down) {
            on_keyboard_key_down(time, k, shift, control, alt);
            was = true;
        }
    }
}

void action_presenter::on_keyboard_key_down(utility::time const&, int k, bool, bool, bool) {
    // Handled before the level is looked up, so that Escape works with no level running.
    if (k == code(key::Escape)) {
        app.get_event_bus().fire_event(events::exit());
        return;
    }
    auto* const l = level();
    if (l == nullptr) {
        return;
    }
    int const player = l->get_local_player_thing();
    auto& inventory = l->get_inventory();
    // Relies on the digit keys having consecutive codes: Num3 minus Num0 selects weapon 3.
    if (k >= code(key::Num1) && k <= code(key::Num9)) {
        inventory.select_weapon(player, k - code(key::Num0));
        return;
    }
    switch (static_cast<key>(k)) {
    case key::E:
        l->activate();
        break;
    case key::G:
        // A bin that the inventory lacks is passed over by the inventory.
        for (int bin = 1; bin <= last_filled_bin; ++bin) {
            inventory.set_inv(player, bin, inventory.get_inv_max(player, bin));
        }
        break;
    case key::R:
        l->respawn();
        break;
    case key::Z:
        l->damage();
        break;
    // Falls outside the range tested above and stands for weapon 10, not 0.
    case key::Num0:
        inventory.select_weapon(player, 10);
        break;
    // Crouching lasts until the release handler sees this same key; the right control key does not
    // crouch.
    case key::LControl:
        l->crouch(true);
        break;
    case key::Space:
        l->jump();
        break;
    case key::F1:
        l->get_camera().cycle_camera();
        break;
    case key::F2:
        inventory.on_item_hotkey_pressed(player, hotkey_bin);
        break;
    default:
        break;
    }
}

// Only the actions that last while a key is held need an end here: crouching and the F2 hotkey,
// with the bin used for its press.
void action_presenter::on_keyboard_key_up(utility::time const&, int k, bool, bool, bool) {
    auto* const l = level();
    if (l == nullptr) {
        return;
    }
    if (k == code(key::LControl)) {
        l->crouch(false);
    } else if (k == code(key::F2)) {
        l->get_inventory().on_item_hotkey_released(l->get_local_player_thing(), hotkey_bin);
    }
}

void action_presenter::on_mouse_button_down(utility::time const&, math::vector<2, int> const&, int button) {
    auto* const l = level();
    // Only the first two buttons fire, and the release handler must accept the same two so that
    // each press can be ended.
    if (l != nullptr && (button == 0 || button == 1)) {
        l->get_inventory().on_weapon_fire_pressed(l->get_local_player_thing(), button);
    }
}

void action_presenter::on_mouse_button_up(utility::time const&, math::vector<2, int> const&, int button) {
    auto* const l = level();
    if (l != nullptr && (button == 0 || button == 1)) {
        l->get_inventory().on_weapon_fire_released(l->get_local_player_thing(), button);
    }
}

} // namespace tolm::client::action
