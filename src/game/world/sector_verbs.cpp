// The sector and surface verbs' operations. Their flag verbs are
// flag_verbs (verb_registrar.hpp).
#include "base/content/assets/sound.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/verb_registrar.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>

namespace tolm::game::world {

namespace {

// The first id of the set from `from` on whose thing is alive and in the
// sector, or -1. Ids whose thing is gone or has left are dropped on the way.
int first_filed_thing(level_model& model, std::set<int>& things, std::set<int>::iterator from, int sector) {
    for (auto it = from; it != things.end();) {
        auto const* const t = model.find_thing(*it);
        if (t != nullptr && t->sector == sector) {
            return *it;
        }
        it = things.erase(it);
    }
    return -1;
}

} // namespace

// Things are filed per sector in ascending id order, so a walk of first then
// next visits each thing of the sector once and ends, whatever the handlers
// between two calls create or destroy: each call looks up the ids above the
// given one afresh.
int level_presenter::first_thing_in_sector(sector_ref s) {
    auto* const things = model->find_sector_things(s.index);
    return things != nullptr ? first_filed_thing(*model, *things, things->begin(), s.index) : -1;
}

int level_presenter::next_thing_in_sector(thing_ref t) {
    int const sector = t.thing.sector;
    auto* const things = model->find_sector_things(sector);
    return things != nullptr ? first_filed_thing(*model, *things, things->upper_bound(t.id), sector) : -1;
}

void level_presenter::set_sector_adjoins(sector_ref s, bool visible) {
    for (int i = s.sector.first_surface; i < s.sector.first_surface + s.sector.surface_count; ++i) {
        auto const* const f = model->find_surface(i);
        auto* const adjoin = f != nullptr ? model->find_adjoin(f->adjoin) : nullptr;
        if (adjoin != nullptr) {
            adjoin->flags = visible ? adjoin->flags | 0x1u : adjoin->flags & ~0x1u;
        }
    }
}

void level_presenter::set_sector_light(sector_ref s, float light, float) {
    if (is_finite(light)) {
        s.sector.extra_light = light;
    }
}

void level_presenter::sector_sound(sector_ref s, int sound, float volume) {
    auto const* const found = find_asset<content::assets::sound>(sound);
    if (found != nullptr && is_finite(volume)) {
        s.sector.sound = found;
        s.sector.sound_volume = volume;
    }
}

void level_presenter::set_sector_thrust(sector_ref s, vector const& thrust) {
    vector const scaled = thrust * 0.1f;
    if (is_finite(scaled)) {
        s.sector.thrust = scaled;
    }
}

void level_presenter::set_sector_colormap(sector_ref s, int colormap) {
    if (auto const* const found = find_asset<content::assets::colormap>(colormap)) {
        s.sector.colormap = found;
    }
}

void level_presenter::set_sector_tint(sector_ref s, vector const& tint) {
    if (is_finite(tint)) {
        s.sector.tint = tint;
    }
}

void level_presenter::set_adjoin_flags(surface_ref s, int flags) {
    if (auto* const adjoin = model->find_adjoin(s.surface.adjoin)) {
        adjoin->flags |= static_cast<std::uint32_t>(flags);
    }
}

void level_presenter::clear_adjoin_flags(surface_ref s, int flags) {
    if (auto* const adjoin = model->find_adjoin(s.surface.adjoin)) {
        adjoin->flags &= ~static_cast<std::uint32_t>(flags);
    }
}

int level_presenter::get_face_geo_mode(surface_ref s) {
    return static_cast<int>(s.surface.geometry_mode);
}

void level_presenter::set_face_geo_mode(surface_ref s, flags::geometry_mode mode) {
    s.surface.geometry_mode = static_cast<std::uint32_t>(mode);
}

// The mean of the level file's vertices of the surface, each counted once
// per listing; a surface without vertices has its centre at the origin.
level_presenter::vector level_presenter::get_surface_center(surface_ref s) {
    auto const& level = place.level;
    auto const& listed = level.surfaces[static_cast<std::size_t>(s.index)].vertices;
    vector sum{};
    int count = 0;
    for (auto const& [vertex, texture_vertex, intensity] : listed) {
        if (vertex >= 0 && static_cast<std::size_t>(vertex) < level.vertices.size()) {
            sum += level.vertices[static_cast<std::size_t>(vertex)];
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : vector();
}

int level_presenter::get_surface_sector(surface_ref s) {
    for (auto const& sector : model->sectors) {
        if (s.index >= sector.first_surface && s.index - sector.first_surface < sector.surface_count) {
            return sector.number;
        }
    }
    return -1;
}

// The surface shows the material at the level's material list position that
// holds the asset; a material the level does not list is refused, as the
// run-time surface names its material by that position.
void level_presenter::set_surface_mat(surface_ref s, int material) {
    auto const* const found = find_asset<content::assets::material>(material);
    if (found == nullptr) {
        return;
    }
    auto const& materials = place.level.materials;
    auto const listed = std::find_if(materials.begin(), materials.end(),
                                     [found](auto const& entry) { return std::get<0>(entry) == found; });
    if (listed != materials.end()) {
        s.surface.material = static_cast<std::int32_t>(listed - materials.begin());
    }
}

// Each component at most 1; a colour that is not finite adds nothing.
void level_presenter::add_dynamic_tint(int, vector const& colour) {
    if (!is_finite(colour)) {
        return;
    }
    for (std::size_t i = 0; i < model->dynamic_tint.size(); ++i) {
        model->dynamic_tint[i] = std::min(model->dynamic_tint[i] + colour[i], 1.0f);
    }
}

} // namespace tolm::game::world
