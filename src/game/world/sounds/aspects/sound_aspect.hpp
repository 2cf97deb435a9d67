#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/sounds/components/sound.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::sounds::aspects {

// Per step and sound entity: counts the stop delay down, eases volume and
// pitch, attenuates by the distance from the camera, starts playback and
// erases the entity once its sound has ended. Its handler of
// events::destroyed unties an erased sound entity from every thing and stops
// the sounds that end with an erased thing.
class sound_aspect : public utility::inner_join_aspect<components::sound> {
public:
    sound_aspect(utility::component_system& cs, level_model& model);

    using inner_join_aspect::update;
    void update(utility::time const& time, utility::entity_id entity, components::sound& sound) override;

private:
    void destroyed(utility::entity_id entity);

    level_model& model;
};

} // namespace tolm::game::world::sounds::aspects
