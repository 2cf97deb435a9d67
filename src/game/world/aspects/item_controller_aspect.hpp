#pragma once

#include "base/utility/component_system.hpp"
#include "base/utility/inner_join_aspect.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"

namespace tolm::game::world {
class level_presenter;
}

namespace tolm::game::world::aspects {

// Handles items being taken. Its behaviour comes with the controllers.
class item_controller_aspect : public utility::inner_join_aspect<components::item, components::thing> {
public:
    item_controller_aspect(utility::component_system& cs, level_presenter& presenter)
        : inner_join_aspect(cs), presenter(presenter) {}

private:
    [[maybe_unused]] level_presenter& presenter;
};

} // namespace tolm::game::world::aspects
