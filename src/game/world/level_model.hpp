#pragma once

#include "base/exception.hpp"
#include "base/utility/component_system.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/event_bus.hpp"
#include "game/content/assets/inventory.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/assets/thing_template.hpp"
#include "game/world/camera/camera_model.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/inventory/inventory_model.hpp"
#include "game/world/keys/key_model.hpp"
#include "game/world/scripts/script_model.hpp"
#include "game/world/sounds/sound_model.hpp"
#include "game/world/surface.hpp"

#include <array>
#include <set>
#include <vector>

namespace tolm::game::world {

// An id that names no thing was given where a living thing is needed.
class no_thing_exception : public tolm::exception {};

// Everything that changes while one level runs: working copies of the level's
// header, adjoins, surfaces and sectors (the level asset itself is never
// changed), the component system that holds every thing, the models of the
// gameplay presenters, the local player, the player starts, the two clocks
// and the dynamic screen tint. Plain data, read and written by the level's
// presenters, aspects and verbs.
class level_model {
public:
    level_model(utility::event_bus& bus, content::assets::level const& level,
                content::assets::inventory const& items);

    level_model(level_model const&) = delete;
    level_model& operator=(level_model const&) = delete;

    // The thing component of a living thing; no_thing_exception otherwise.
    components::thing& get_thing(int id);

    // The checked lookups of ids that scripts and data files give: null when
    // the number names nothing of the level. Every verb and presenter reads
    // ids through these.
    components::thing* find_thing(int id);
    content::assets::level_sector* find_sector(int index);
    world::surface* find_surface(int index);
    content::assets::level_adjoin* find_adjoin(int index);
    std::set<int>* find_sector_things(int sector);
    content::assets::thing_template const* find_template(int index) const;

    content::assets::level const& level;
    content::assets::level_header header;
    std::vector<content::assets::level_adjoin> adjoins;
    std::vector<world::surface> surfaces;
    std::vector<content::assets::level_sector> sectors;
    utility::component_system ecs;
    // Per sector, the ids of the things in it, ascending: the level presenter
    // files a thing here wherever it sets the thing's sector and takes it out
    // when it destroys the thing. Readers check each id against the thing
    // pool, so an entry left by another change is passed over.
    std::vector<std::set<int>> sector_things;
    scripts::script_model script_model;
    sounds::sound_model sound_model;
    keys::key_model key_model;
    inventory::inventory_model inventory_model;
    camera::camera_model camera_model;
    utility::entity_id local_player = -1;
    // The placed things of type player, in file order.
    std::vector<content::assets::thing_template const*> player_starts;
    int current_player_start = 0;
    double level_time = 0.0;
    double game_time = 0.0;
    std::array<float, 3> dynamic_tint{};
};

} // namespace tolm::game::world
