/*
 * Turns a loaded level asset into the mutable state of a running level and resolves ids into
 * pointers to that state. The constructor copies the asset's lists in their order, so an index
 * from the asset finds the matching copy. List lookups share one range check, while things are
 * searched for in the component system.
 */
#include "game/world/level_model.hpp"

#include <cstddef>

namespace tolm::game::world {

namespace {

// For a list of 3, index 2 gives an element while -1 and 3 give null. The pointer dangles once the
// list reallocates.
template <typename T>
T* at(std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace

level_model::level_model(utility::event_bus& bus, content::assets::level const& level,
                         content::assets::inventory const& items)
    : level(level), header(level.header), adjoins(level.adjoins), sectors(level.sectors), ecs(&bus),
      sector_things(level.sectors.size()), inventory_model(items) {
    surfaces.reserve(level.surfaces.size());
    for (auto const& s : level.surfaces) {
        surfaces.emplace_back(s);
    }
    // The loader keeps every sector's surface range inside the surface list.
    for (auto const& sector : sectors) {
        // A sector with first_surface 10 and surface_count 3 labels surfaces 10, 11 and 12 with
        // its number and their own indices.
        for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
            surfaces[static_cast<std::size_t>(i)].object_data =
                physics::surface_object_data(sector.number, i);
        }
    }
}

components::thing& level_model::get_thing(int id) {
    components::thing* const found = find_thing(id);
    if (found == nullptr) {
        throw no_thing_exception();
    }
    return *found;
}

components::thing* level_model::find_thing(int id) {
    auto const things = ecs.find_component<components::thing>(id);
    return things.empty() ? nullptr : &things.begin()->value;
}

content::assets::level_sector* level_model::find_sector(int index) {
    return at(sectors, index);
}

world::surface* level_model::find_surface(int index) {
    return at(surfaces, index);
}

content::assets::level_adjoin* level_model::find_adjoin(int index) {
    return at(adjoins, index);
}

std::set<int>* level_model::find_sector_things(int sector) {
    return at(sector_things, sector);
}

// Written out because at() takes a non-const list, and the asset's templates are const.
content::assets::thing_template const* level_model::find_template(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < level.templates.size()
               ? &level.templates[static_cast<std::size_t>(index)]
               : nullptr;
}

} // namespace tolm::game::world
