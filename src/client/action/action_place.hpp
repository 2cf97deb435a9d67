#pragma once

namespace tolm::client::action {

// The client's only place: the player in the running level.
struct action_place {};

} // namespace tolm::client::action
