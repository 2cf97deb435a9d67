#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/sounds/components/sound.hpp"

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::sounds::aspects {

// Counts down, eases, attenuates and starts sound entities and erases the
// finished ones. Its per-step work comes with the sound presenter.
class sound_aspect : public utility::inner_join_aspect<components::sound> {
public:
    sound_aspect(utility::component_system& cs, level_model& model) : inner_join_aspect(cs), model(model) {}

    using inner_join_aspect::update;
    void update(utility::time, utility::entity_id, components::sound&) override {}

private:
    [[maybe_unused]] level_model& model;
};

} // namespace tolm::game::world::sounds::aspects
