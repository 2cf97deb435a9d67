#pragma once

#include "base/content/content_manager.hpp"
#include "game/content/assets/level.hpp"

#include <memory>

namespace tolm::game::world {

// What a level is started from: its shared content manager, which the level
// keeps alive, and the level asset loaded through it.
struct level_place {
    std::shared_ptr<content::content_manager> content;
    content::assets::level const& level;
};

} // namespace tolm::game::world
