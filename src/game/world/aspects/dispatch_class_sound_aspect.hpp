#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/class_sounds.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Turns world events into a thing's class sounds. Its behaviour comes with the controllers.
class dispatch_class_sound_aspect
    : public utility::inner_join_aspect<components::class_sounds, components::thing> {
public:
    dispatch_class_sound_aspect(utility::component_system& cs, level_presenter& presenter)
        : inner_join_aspect(cs), presenter(presenter) {}

private:
    [[maybe_unused]] level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
