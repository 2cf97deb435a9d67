#pragma once

namespace tolm::client {

// The client's view layers, drawn in ascending order.
enum class view_layer : int { clear_screen = 0, level = 1, hud = 2, action = 3 };

} // namespace tolm::client
