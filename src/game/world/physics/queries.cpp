#include "game/world/physics/queries.hpp"

#include "game/world/level_model.hpp"

#include <cstddef>

namespace tolm::game::world::physics {

namespace {

// A surface's corners and normal as they stand in the level.
struct in_level {
    content::assets::level const& level;

    vector point(int vertex) const { return level.vertices[static_cast<std::size_t>(vertex)]; }
    vector normal(vector const& n) const { return n; }
};

// The same, placed by a matrix: points by the whole matrix, normals by its
// upper 3 x 3 part, not renormalised.
struct placed {
    content::assets::level const& level;
    matrix const& m;

    vector point(int vertex) const { return m.transform(level.vertices[static_cast<std::size_t>(vertex)]); }
    vector normal(vector const& n) const {
        return vector(m[0] * n.x() + m[4] * n.y() + m[8] * n.z(), m[1] * n.x() + m[5] * n.y() + m[9] * n.z(),
                      m[2] * n.x() + m[6] * n.y() + m[10] * n.z());
    }
};

// Edges in the order (P(n-1), P(0)), (P(0), P(1)), ...; the point is outside
// when it lies to the outer side of one.
template <typename Surface, typename Frame>
bool inside_polygon(vector const& p, Surface const& surface, Frame const& frame) {
    auto const& corners = surface.vertices;
    if (corners.empty()) {
        return true;
    }
    vector const n = frame.normal(surface.normal);
    vector a = frame.point(std::get<0>(corners.back()));
    for (auto const& corner : corners) {
        vector const b = frame.point(std::get<0>(corner));
        if (math::dot(p - a, math::cross(n, b - a)) < 0.0f) {
            return false;
        }
        a = b;
    }
    return true;
}

template <typename Surface, typename Frame>
utility::maybe<vector> intersection_point(segment const& s, Surface const& surface, Frame const& frame) {
    if (surface.vertices.empty()) {
        return {};
    }
    auto const& [start, end] = s;
    vector const f = frame.point(std::get<0>(surface.vertices.front()));
    vector const n = frame.normal(surface.normal);
    vector const direction = end - start;
    // A NaN or infinite t, from a segment parallel to the plane, fails the
    // range test.
    float const t = math::dot(f - start, n) / math::dot(direction, n);
    if (!(t >= 0.0f && t <= 1.0f)) {
        return {};
    }
    vector const q = start + t * direction;
    if (!inside_polygon(q, surface, frame)) {
        return {};
    }
    return q;
}

// Whether the point lies behind the plane of the level's surface.
bool behind(vector const& p, content::assets::level const& level,
            content::assets::level_surface const& surface) {
    if (surface.vertices.empty()) {
        return false;
    }
    vector const f = level.vertices[static_cast<std::size_t>(std::get<0>(surface.vertices.front()))];
    return math::dot(surface.normal, p - f) < 0.0f;
}

bool is_sector_index(int number, level_model const& model) {
    return number >= 0 && static_cast<std::size_t>(number) < model.sectors.size();
}

} // namespace

bool point_inside_surface(vector const& point, content::assets::level const& level,
                          content::assets::level_surface const& surface) {
    return inside_polygon(point, surface, in_level{level});
}

bool point_inside_surface(vector const& point, content::assets::level const& level,
                          world::surface const& surface) {
    return inside_polygon(point, surface, in_level{level});
}

bool point_inside_surface(vector const& point, content::assets::level const& level,
                          world::surface const& surface, matrix const& placement) {
    return inside_polygon(point, surface, placed{level, placement});
}

bool point_inside_sector(vector const& point, level_model const& model,
                         content::assets::level_sector const& sector) {
    auto const& level = model.level;
    for (int i = sector.first_surface; i < sector.first_surface + sector.surface_count; ++i) {
        if (behind(point, level, level.surfaces[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

utility::maybe<vector> segment_surface_intersection_point(segment const& s,
                                                          content::assets::level const& level,
                                                          world::surface const& surface) {
    return intersection_point(s, surface, in_level{level});
}

bool segment_surface_intersection(segment const& s, content::assets::level const& level,
                                  world::surface const& surface, matrix const& placement) {
    return intersection_point(s, surface, placed{level, placement}).has_value();
}

void segment_adjoin_path(segment const& s, level_model const& model,
                         content::assets::level_sector const& start, adjoin_path& path) {
    path.clear();
    auto const& level = model.level;
    auto const& [from, to] = s;
    vector const direction = to - from;

    // Through convex sectors a segment enters each sector at most once, so a
    // path of more crossings than there are sectors comes from malformed
    // geometry (adjoins that lead back and forth): it ends there.
    int sector = start.number;
    while (is_sector_index(sector, model) && path.size() < model.sectors.size()) {
        auto const& current = model.sectors[static_cast<std::size_t>(sector)];
        int const first = current.first_surface;
        int const last = current.first_surface + current.surface_count;

        bool leaves = false;
        for (int i = first; i < last && !leaves; ++i) {
            leaves = behind(to, level, level.surfaces[static_cast<std::size_t>(i)]);
        }
        if (!leaves) {
            break;
        }

        int exit = -1;
        for (int i = first; i < last; ++i) {
            world::surface const& surface = model.surfaces[static_cast<std::size_t>(i)];
            if (surface.adjoin >= 0 && math::dot(surface.normal, direction) <= 0.0f &&
                intersection_point(s, surface, in_level{level})) {
                exit = i;
                break;
            }
        }
        if (exit < 0) {
            break;
        }
        path.emplace_back(sector, exit);
        sector = model.surfaces[static_cast<std::size_t>(exit)].adjoined_sector;
    }
    path.emplace_back(sector, -1);
}

} // namespace tolm::game::world::physics
