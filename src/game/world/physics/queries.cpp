/*
 * Answers geometric questions about polygons, spheres and sectors: containment, segment crossings
 * and nearest points. The polygon tests are written once, as templates over a surface record and a
 * small frame that yields its corners and normal either as stored or moved by a matrix; the public
 * overloads pick the frame. The crossing and nearest-point tests first find a point in the
 * surface's plane and then ask inside_polygon about it. The walk through adjoins uses the same
 * crossing test to go from sector to sector. No state is kept between calls.
 */
#include "game/world/physics/queries.hpp"

#include "game/world/level_model.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tolm::game::world::physics {

// Elements 0 to 2, 4 to 6 and 8 to 10 are the images of the three axes, so the normal (0, 1, 0)
// comes out as (m[4], m[5], m[6]). The matrix's translation must stay out, since a normal is a
// direction.
vector placed_normal(matrix const& m, vector const& n) {
    return vector(m[0] * n.x() + m[4] * n.y() + m[8] * n.z(), m[1] * n.x() + m[5] * n.y() + m[9] * n.z(),
                  m[2] * n.x() + m[6] * n.y() + m[10] * n.z());
}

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
    vector normal(vector const& n) const { return placed_normal(m, n); }
};

// A mesh's face, placed by a matrix as above.
struct placed_mesh {
    content::assets::model_mesh const& mesh;
    matrix const& m;

    vector point(std::uint32_t vertex) const { return m.transform(mesh.vertices[vertex]); }
    vector normal(vector const& n) const { return placed_normal(m, n); }
};

// Edges in the order (P(n-1), P(0)), (P(0), P(1)), ...; the point is outside
// when it lies to the outer side of one.
template <typename Surface, typename Frame>
bool inside_polygon(vector const& p, Surface const& surface, Frame const& frame) {
    // For counterclockwise corners, cross(n, edge) points into the polygon. With n = (0, 0, 1) and
    // an edge from (0, 0, 0) to (1, 0, 0) it is (0, 1, 0), so p = (0.5, 0.2, 0) gives 0.2 and
    // passes, while y = -0.2 fails. A point on an edge gives 0 and counts as inside. Height above
    // the plane has no effect, and the corners must form a convex polygon, since one failing edge
    // is enough to reject.
    auto const& corners = surface.vertices;
    if (corners.empty()) {
        return true;
    }
    vector const n = frame.normal(surface.normal);
    // Starting from the last corner makes the first edge the closing one, so the loop needs no
    // wrap-around.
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
    // This test has to come first: front() needs a corner, and inside_polygon would accept any
    // point for an empty polygon.
    if (surface.vertices.empty()) {
        return {};
    }
    auto const& [start, end] = s;
    vector const f = frame.point(std::get<0>(surface.vertices.front()));
    vector const n = frame.normal(surface.normal);
    // Left unnormalised, so that t is a fraction of the segment: from z = 3 to z = -1 through the
    // plane z = 0 with normal (0, 0, 1), t = -3 / -4 = 0.75. Crossings from either side count; a
    // caller that cares about the side tests the direction itself.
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

template <typename Surface, typename Frame>
utility::maybe<vector> bounded_closest_point(vector const& x, Surface const& surface, Frame const& frame,
                                             float radius) {
    auto const& corners = surface.vertices;
    if (corners.empty()) {
        return {};
    }
    vector const n = frame.normal(surface.normal);
    vector const f = frame.point(std::get<0>(corners.front()));
    // The signed height of x over the plane. It is a true distance, comparable with radius, only
    // while the placed normal has unit length.
    float const d = math::dot(n, x - f);
    // A NaN distance (a non-finite centre or normal) fails too.
    if (!(d >= 0.0f && d <= radius)) {
        return {};
    }
    vector const projected = x - d * n;
    if (inside_polygon(projected, surface, frame)) {
        return projected;
    }
    // The fallback result, kept if no edge gives a distance below the starting maximum.
    vector nearest = f;
    float nearest_distance = std::numeric_limits<float>::max();
    vector a = frame.point(std::get<0>(corners.back()));
    for (auto const& corner : corners) {
        vector const b = frame.point(std::get<0>(corner));
        vector const edge = b - a;
        // The position of x along the edge, clamped below to its ends: for a = (0, 0, 0), b = (4,
        // 0, 0) and x = (5, 1, 0), t = 20 / 16 = 1.25, so the point is b.
        float const t = math::dot(x - a, edge) / math::dot(edge, edge);
        // An edge of no length gives a NaN t: its point is a.
        vector const point = t > 1.0f ? b : (t >= 0.0f ? a + t * edge : a);
        // Measured from x and not from its projection; the height over the plane adds equally to
        // every edge, so the same edge wins either way.
        float const distance = math::length(x - point);
        if (distance < nearest_distance) {
            nearest = point;
            nearest_distance = distance;
        }
        a = b;
    }
    return nearest;
}

// Whether the point lies behind the plane of the level's surface.
bool behind(vector const& p, content::assets::level const& level,
            content::assets::level_surface const& surface) {
    // A surface without corners has no plane to be behind, so it bounds nothing. A point exactly
    // on a plane is not behind it either.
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

bool point_inside_surface(vector const& point, content::assets::model_mesh const& mesh,
                          content::assets::model_face const& face, matrix const& placement) {
    return inside_polygon(point, face, placed_mesh{mesh, placement});
}

bool point_inside_sector(vector const& point, level_model const& model,
                         content::assets::level_sector const& sector) {
    auto const& level = model.level;
    // A sector's surfaces are one contiguous run of indices. Being in front of all their planes
    // means being inside only for a convex sector.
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

utility::maybe<vector> segment_surface_intersection_point(segment const& s,
                                                          content::assets::model_mesh const& mesh,
                                                          content::assets::model_face const& face,
                                                          matrix const& placement) {
    return intersection_point(s, face, placed_mesh{mesh, placement});
}

// Takes the same path as the point queries, but reports only whether a crossing exists.
bool segment_surface_intersection(segment const& s, content::assets::level const& level,
                                  world::surface const& surface, matrix const& placement) {
    return intersection_point(s, surface, placed{level, placement}).has_value();
}

utility::maybe<vector> segment_sphere_intersection(segment const& s, sphere const& sph) {
    auto const& [start, end] = s;
    vector const d = end - start;
    vector const m = start - sph.centre;
    // Coefficients of a * t^2 + b * t + k = 0, with t the fraction of the segment. From (-3, 0, 0)
    // to (1, 0, 0) against a unit sphere at the origin: a = 16, b = -24, k = 8, disc = 64, so near
    // = 0.5 and far = 1, and the result is (-1, 0, 0).
    float const a = math::dot(d, d);
    float const b = 2.0f * math::dot(d, m);
    float const k = math::dot(m, m) - sph.radius * sph.radius;
    float const disc = b * b - 4.0f * a * k;
    // A segment of no length has a = 0 and disc = 0; NaN fails as well.
    if (!(disc > 0.0f) || !(a > 0.0f)) {
        return {};
    }
    float const root = std::sqrt(disc);
    float const near = (-b - root) / (2.0f * a);
    float const far = (root - b) / (2.0f * a);
    // As a is positive, near is the smaller root and must be tried first. A segment wholly inside
    // the sphere has near below 0 and far above 1, and meets nothing.
    if (near >= 0.0f && near <= 1.0f) {
        return start + near * d;
    }
    if (far >= 0.0f && far <= 1.0f) {
        return start + far * d;
    }
    return {};
}

utility::maybe<vector> bounded_closest_point_on_surface(vector const& x, content::assets::level const& level,
                                                        world::surface const& surface, float radius) {
    return bounded_closest_point(x, surface, in_level{level}, radius);
}

utility::maybe<vector> bounded_closest_point_on_surface(vector const& x, content::assets::model_mesh const& mesh,
                                                        content::assets::model_face const& face,
                                                        matrix const& placement, float radius) {
    return bounded_closest_point(x, face, placed_mesh{mesh, placement}, radius);
}

void segment_adjoin_path(segment const& s, level_model const& model,
                         content::assets::level_sector const& start, adjoin_path& path) {
    // The caller's vector is emptied, so one path can be reused from query to query.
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
        // The segment leaves the sector if its end is behind at least one of the surfaces;
        // otherwise this sector is the last.
        for (int i = first; i < last && !leaves; ++i) {
            leaves = behind(to, level, level.surfaces[static_cast<std::size_t>(i)]);
        }
        if (!leaves) {
            break;
        }

        int exit = -1;
        for (int i = first; i < last; ++i) {
            world::surface const& surface = model.surfaces[static_cast<std::size_t>(i)];
            // The direction test keeps the walk from turning back: the adjoin just passed has a
            // counterpart in the new sector whose normal points along the segment, giving a
            // positive product. The first match in surface order is taken.
            if (surface.adjoin >= 0 && math::dot(surface.normal, direction) <= 0.0f &&
                intersection_point(s, surface, in_level{level})) {
                exit = i;
                break;
            }
        }
        // No adjoin is crossed on the way out, so the segment is stopped in this sector.
        if (exit < 0) {
            break;
        }
        path.emplace_back(sector, exit);
        sector = model.surfaces[static_cast<std::size_t>(exit)].adjoined_sector;
    }
    // Added however the walk ended, so the path is never empty. Passing from sector 2 through
    // surface 17 into sector 5 and ending there gives (2, 17), (5, -1). If an adjoin names a
    // sector the model lacks, that number stands here, so check it before using it as an index.
    path.emplace_back(sector, -1);
}

} // namespace tolm::game::world::physics
