#pragma once

#include "base/utility/event_bus.hpp"
#include "base/utility/time.hpp"
#include "cog/verbs/verb_table.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
class level_presenter;
} // namespace tolm::game::world

namespace tolm::game::world::physics {

// Moves the level's things once per step: the broadphase, physics
// integration with contacts, path movement, attachments and touch events.
// Its update does nothing yet; the physics step comes with its own task.
class physics_presenter {
public:
    explicit physics_presenter(level_presenter& presenter);

    physics_presenter(physics_presenter const&) = delete;
    physics_presenter& operator=(physics_presenter const&) = delete;

    void start(level_model& model, utility::event_bus& bus);
    void update(utility::time const& time);

    // Physics offers scripts no verbs.
    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    level_presenter& presenter;
    level_model* model = nullptr;
    utility::event_bus* bus = nullptr;
};

} // namespace tolm::game::world::physics
