#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Makes projectiles hit things and surfaces: they explode, damage and are
// removed, or bounce off; and fades the damage of projectiles that lose
// power with age.
class weapon_controller_aspect : public utility::inner_join_aspect<components::weapon, components::thing> {
public:
    weapon_controller_aspect(utility::component_system& cs, level_presenter& presenter);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id id, components::weapon&,
                components::thing& thing) override;

    void touched_thing(utility::entity_id weapon, utility::entity_id other);
    void touched_surface(utility::entity_id weapon, int surface);

private:
    level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
