#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Ages every thing and queues those whose lifetime has run out for
// destruction; tells the linked cogs when things touch surfaces or other
// things ("touched").
class thing_controller_aspect : public utility::inner_join_aspect<components::thing> {
public:
    thing_controller_aspect(utility::component_system& cs, level_presenter& presenter);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id id, components::thing& thing) override;

    // "touched" to the surface's cogs, from the surface, by the thing.
    void on_touched_surface(utility::entity_id thing, int surface);
    // "touched" to the thing's cogs, from the thing, by the other.
    void on_touched_thing(utility::entity_id thing, utility::entity_id other);

private:
    level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
