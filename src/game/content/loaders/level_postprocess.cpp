// The checks and steps that follow the last section of a level.
#include "base/io/exception.hpp"
#include "game/content/loaders/level_sections.hpp"
#include "game/content/loaders/material_loader.hpp"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>

namespace tolm::content::loaders::level_sections {

namespace {

char const* const check_stage = "LevelLoader::CheckLevelIndices";
char const* const postprocess_stage = "LevelLoader::PostprocessLevel";

// The sign is tested before the cast, which would turn -1 into a huge number. The 64-bit parameter
// takes signed 32-bit indices without loss.
bool inside(std::int64_t index, std::size_t size) {
    return index >= 0 && static_cast<std::uint64_t>(index) < size;
}

// Negative means none; anything else must lie in the list.
bool none_or_inside(std::int64_t index, std::size_t size) {
    return index < 0 || inside(index, size);
}

// The reason is reported before the throw, because the exception is built without any text. Since
// it never returns, code after a failed test can count on the index being in range.
[[noreturn]] void refuse(diagnostics::report& report, char const* stage,
                         diagnostics::error_location const& location, boost::format const& reason) {
    report.add_error(stage, reason.str(), location);
    throw io::file_corrupt_exception();
}

// For each surface, the first sector in file order whose range holds it, or
// -1. Each surface is visited once, however the ranges overlap.
std::vector<std::int32_t> FindSurfaceOwners(assets::level const& lev) {
    // The ranges must have passed CheckLevelIndices, as they are used here without a test. The
    // extra slot at count is never claimed, so a search always ends there at the latest.
    std::size_t const count = lev.surfaces.size();
    std::vector<std::int32_t> owner(count, -1);
    // next[k]: the first surface at or after k without an owner yet.
    std::vector<std::size_t> next(count + 1);
    std::iota(next.begin(), next.end(), std::size_t{0});
    auto const find = [&next](std::size_t k) {
        std::size_t root = k;
        while (next[root] != root) {
            root = next[root];
        }
        // The second walk points each slot passed straight at the root, so later searches over the
        // same stretch are short.
        while (next[k] != root) {
            std::size_t const up = next[k];
            next[k] = root;
            k = up;
        }
        return root;
    };

    // Take five surfaces, sector 0 with first 0 and count 3, and sector 1 with first 2 and count
    // 2. Sector 0 claims 0, 1 and 2. For sector 1 the search from 2 lands on 3, claims it and
    // moves on to 4, where the range ends. The owners are 0, 0, 0, 1 and -1. An empty range claims
    // nothing, as last equals first.
    for (std::size_t s = 0; s < lev.sectors.size(); ++s) {
        auto const& sector = lev.sectors[s];
        auto const first = static_cast<std::size_t>(sector.first_surface);
        std::size_t const last = first + static_cast<std::size_t>(sector.surface_count);
        for (std::size_t k = find(first); k < last; k = find(k)) {
            owner[k] = static_cast<std::int32_t>(s);
            next[k] = k + 1;
        }
    }
    return owner;
}

// Every surface behind an adjoin gets the number of the first sector, in
// file order, that holds a surface of the adjoin's mirror. The number is
// kept as written, whatever the sector's place: users that index the sector
// list with it check it there.
void LinkAdjoinedSectors(assets::level& lev) {
    std::vector<std::int32_t> const owner = FindSurfaceOwners(lev);
    // The first pass notes for each adjoin the lowest sector that holds a surface with it; the
    // second looks that up through each surface's mirror. They cannot be merged, since the
    // mirror's surfaces may come later in the list.
    std::vector<std::int32_t> first_sector(lev.adjoins.size(), -1);
    for (std::size_t k = 0; k < lev.surfaces.size(); ++k) {
        std::int32_t const adjoin = lev.surfaces[k].adjoin;
        if (adjoin < 0 || owner[k] < 0) {
            continue;
        }
        auto& sector = first_sector[static_cast<std::size_t>(adjoin)];
        // Surfaces are visited in their own order, not by sector. If surface 0 belongs to sector 4
        // and surface 9, with the same adjoin, to sector 1, the result must still become 1.
        if (sector < 0 || owner[k] < sector) {
            sector = owner[k];
        }
    }

    for (std::size_t k = 0; k < lev.surfaces.size(); ++k) {
        auto& surface = lev.surfaces[k];
        if (surface.adjoin < 0) {
            continue;
        }
        // If adjoin 0 has mirror 1, a surface with adjoin 0 gets the sector that holds a surface
        // with adjoin 1.
        std::int32_t const mirror = lev.adjoins[static_cast<std::size_t>(surface.adjoin)].mirror;
        std::int32_t const sector = first_sector[static_cast<std::size_t>(mirror)];
        // No sector holds a surface of the mirror, so adjoined_sector keeps the value it had.
        if (sector < 0) {
            continue;
        }
        surface.adjoined_sector = lev.sectors[static_cast<std::size_t>(sector)].number;
    }
}

void ResolveSectors(assets::level& lev) {
    float const big = std::numeric_limits<float>::max();
    for (auto& sector : lev.sectors) {
        sector.colormap = sector.colormap_index < 0
                              ? nullptr
                              : lev.colormaps[static_cast<std::size_t>(sector.colormap_index)];

        // The box starts inside out, so the first vertex sets both corners. Vertices (0, 2, 1) and
        // (4, -1, 1) give min (0, -1, 1) and max (4, 2, 1). A sector without vertices keeps the
        // inverted box.
        math::vector<3, float> min(big, big, big);
        math::vector<3, float> max(-big, -big, -big);
        for (std::uint32_t const index : sector.vertices) {
            auto const& v = lev.vertices[index];
            for (std::size_t axis = 0; axis < 3; ++axis) {
                min[axis] = std::min(min[axis], v[axis]);
                max[axis] = std::max(max[axis], v[axis]);
            }
        }
        sector.bound_box = {min, max};
        sector.collide_box = {min, max};
    }
}

} // namespace

// Runs once all sections are read, because a record may refer to a list that comes later in the
// text. The first bad index ends the load. The steps in PostprocessLevel index the lists directly
// and depend on these checks.
void CheckLevelIndices(assets::level const& lev, diagnostics::error_location const& location,
                       diagnostics::report& report) {
    for (std::size_t i = 0; i < lev.adjoins.size(); ++i) {
        std::int32_t const mirror = lev.adjoins[i].mirror;
        if (!inside(mirror, lev.adjoins.size())) {
            refuse(report, check_stage, location,
                   boost::format("adjoin %d mirror %d out of range") % i % mirror);
        }
    }

    for (std::size_t i = 0; i < lev.surfaces.size(); ++i) {
        auto const& surface = lev.surfaces[i];
        if (!none_or_inside(surface.material, lev.materials.size())) {
            refuse(report, check_stage, location,
                   boost::format("surface %d material %d out of range") % i % surface.material);
        }
        if (!none_or_inside(surface.adjoin, lev.adjoins.size())) {
            refuse(report, check_stage, location,
                   boost::format("surface %d adjoin %d out of range") % i % surface.adjoin);
        }
        // A corner must have a vertex, but its texture vertex may be negative for none.
        for (auto const& [vertex, texture_vertex, intensity] : surface.vertices) {
            if (!inside(vertex, lev.vertices.size())) {
                refuse(report, check_stage, location,
                       boost::format("surface %d vertex %d out of range") % i % vertex);
            }
            if (!none_or_inside(texture_vertex, lev.texture_vertices.size())) {
                refuse(report, check_stage, location,
                       boost::format("surface %d texture vertex %d out of range") % i % texture_vertex);
            }
        }
    }

    for (std::size_t i = 0; i < lev.sectors.size(); ++i) {
        auto const& sector = lev.sectors[i];
        if (!none_or_inside(sector.colormap_index, lev.colormaps.size())) {
            refuse(report, check_stage, location,
                   boost::format("sector %d colormap %d out of range") % i % sector.colormap_index);
        }
        for (std::uint32_t const vertex : sector.vertices) {
            // The index is unsigned, so one comparison also catches negative numbers from the
            // file; the cast back makes the message show -1 as written.
            if (vertex >= lev.vertices.size()) {
                refuse(report, check_stage, location,
                       boost::format("sector %d vertex %d out of range") % i %
                           static_cast<std::int32_t>(vertex));
            }
        }
        // The sum is made in 64 bits, since two large 32-bit numbers would overflow. With ten
        // surfaces, 8 and 2 pass and 9 and 2 are refused; 10 and 0 pass as an empty range.
        if (sector.first_surface < 0 || sector.surface_count < 0 ||
            std::int64_t{sector.first_surface} + sector.surface_count >
                static_cast<std::int64_t>(lev.surfaces.size())) {
            refuse(report, check_stage, location,
                   boost::format("sector %d surface range %d, %d out of range") % i % sector.first_surface %
                       sector.surface_count);
        }
    }

    for (std::size_t i = 0; i < lev.things.size(); ++i) {
        std::int32_t const sector = lev.things[i].sector;
        // A thing has no "none" here: a negative sector is refused like one past the end.
        if (!inside(sector, lev.sectors.size())) {
            refuse(report, check_stage, location,
                   boost::format("thing %d sector %d out of range") % i % sector);
        }
    }
}

void PostprocessLevel(assets::level& lev, content_manager& manager, cog::compiler const&,
                      diagnostics::error_location const& location, diagnostics::report& report) {
    // A level without materials needs no colormap at this point. Otherwise they all load with the
    // level's first one.
    if (!lev.materials.empty()) {
        auto const& colormap = RequireColormap(lev, postprocess_stage, location, report);
        for (auto& entry : lev.materials) {
            // Slot 3 is the name and slot 0 the pointer that ParseMaterialsSection left null.
            std::get<0>(entry) = &manager.load<assets::material>(std::get<3>(entry), std::cref(colormap));
        }
    }
    // Both steps rely on the indices checked before. They write different fields, the first those
    // of surfaces and the second those of sectors, and neither reads what the other writes.
    LinkAdjoinedSectors(lev);
    ResolveSectors(lev);
}

} // namespace tolm::content::loaders::level_sections
