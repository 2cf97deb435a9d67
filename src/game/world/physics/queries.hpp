#pragma once

#include "base/math/matrix.hpp"
#include "base/math/vector.hpp"
#include "base/utility/maybe.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/assets/model.hpp"
#include "game/world/physics/sphere.hpp"
#include "game/world/surface.hpp"

#include <utility>
#include <vector>

namespace tolm::game::world {
class level_model;
}

// Geometric questions about the level. Surfaces are the level's own records
// or their run-time copies; both list vertex indices into the level's
// vertices. Normals point into the sector, and a surface's corners run
// counterclockwise seen from the side the normal points to.
namespace tolm::game::world::physics {

using vector = math::vector<3, float>;
using matrix = math::matrix<4, float>;

// A normal turned by the matrix's upper 3 x 3 part, not renormalised.
vector placed_normal(matrix const& m, vector const& n);

// Whether the point lies on the inner side of every edge of the polygon
// (placed by the matrix when one is given); a polygon without vertices holds
// every point.
bool point_inside_surface(vector const& point, content::assets::level const& level,
                          content::assets::level_surface const& surface);
bool point_inside_surface(vector const& point, content::assets::level const& level,
                          world::surface const& surface);
bool point_inside_surface(vector const& point, content::assets::level const& level,
                          world::surface const& surface, matrix const& placement);

bool point_inside_surface(vector const& point, content::assets::model_mesh const& mesh,
                          content::assets::model_face const& face, matrix const& placement);

// Whether the point lies on the inner side of every surface of the sector.
bool point_inside_sector(vector const& point, level_model const& model,
                         content::assets::level_sector const& sector);

// Where the segment meets the surface's plane inside the polygon, if it
// does; a segment parallel to the plane meets nothing.
utility::maybe<vector> segment_surface_intersection_point(segment const& s,
                                                          content::assets::level const& level,
                                                          world::surface const& surface);
utility::maybe<vector> segment_surface_intersection_point(segment const& s,
                                                          content::assets::model_mesh const& mesh,
                                                          content::assets::model_face const& face,
                                                          matrix const& placement);
bool segment_surface_intersection(segment const& s, content::assets::level const& level,
                                  world::surface const& surface, matrix const& placement);

// The first point of the segment on the sphere: where it enters, or where
// it leaves when it starts inside; none for a tangent, a miss or a segment
// of no length.
utility::maybe<vector> segment_sphere_intersection(segment const& s, sphere const& sph);

// The point of the polygon nearest to x, when x lies in front of its plane
// no farther than radius: its projection when that falls inside the
// polygon, else the nearest point of its edges (at whatever distance). None
// behind the plane, beyond radius, or for a polygon without vertices.
utility::maybe<vector> bounded_closest_point_on_surface(vector const& x, content::assets::level const& level,
                                                        world::surface const& surface, float radius);
utility::maybe<vector> bounded_closest_point_on_surface(vector const& x, content::assets::model_mesh const& mesh,
                                                        content::assets::model_face const& face,
                                                        matrix const& placement, float radius);

// The (sector, exit surface) pairs that the segment crosses from the start
// sector through the adjoins it passes, ending with (last sector, -1).
using adjoin_path = std::vector<std::pair<int, int>>;
void segment_adjoin_path(segment const& s, level_model const& model,
                         content::assets::level_sector const& start, adjoin_path& path);

} // namespace tolm::game::world::physics
