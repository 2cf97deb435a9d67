/*
 * Builds the compiler over the verb table, and destroys the level here, where level_presenter is a
 * complete type.
 */
#include "game/level_state.hpp"

#include "game/world/level_presenter.hpp"

namespace tolm::game {

level_state::level_state() : compiler(verbs) {}

level_state::~level_state() = default;

} // namespace tolm::game
