#include "game/world/physics/physics_presenter.hpp"

namespace tolm::game::world::physics {

physics_presenter::physics_presenter(level_presenter& presenter) : presenter(presenter) {}

void physics_presenter::start(level_model& started, utility::event_bus& started_bus) {
    model = &started;
    bus = &started_bus;
}

void physics_presenter::update(utility::time const&) {}

void physics_presenter::register_verbs(cog::verbs::verb_table&, level_state&) {}

} // namespace tolm::game::world::physics
