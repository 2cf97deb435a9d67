#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"

#include <set>

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Hands an item to the player who takes it: "taken" to the item's cogs
// (whose handler fills the player's bins), then the item is queued for
// destruction.
class item_controller_aspect : public utility::inner_join_aspect<components::item, components::thing> {
public:
    item_controller_aspect(utility::component_system& cs, level_presenter& presenter);

    // The item is given once: a second take before it is gone (a cog that
    // takes it on every touch of one step) does nothing.
    void on_taken(utility::entity_id item, utility::entity_id taker);

private:
    level_presenter& presenter;
    // Items taken and not yet destroyed.
    std::set<utility::entity_id> taken;
};

} // namespace tolm::game::world::aspects
