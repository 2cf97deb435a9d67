#pragma once

#include "base/content/content_manager.hpp"
#include "base/view.hpp"

namespace tolm::game::world {
class level_model;
class level_presenter;
} // namespace tolm::game::world

namespace tolm::client::world {

// Layer 1: the running level seen from the camera. It draws nothing yet;
// start-up hands it the level presenter and its model.
class level_view : public view {
public:
    explicit level_view(content::content_manager& content);

    game::world::level_presenter* presenter = nullptr;
    game::world::level_model* model = nullptr;
};

} // namespace tolm::client::world
