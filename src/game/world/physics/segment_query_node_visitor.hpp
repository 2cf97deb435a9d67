#pragma once

#include "base/math/vector.hpp"
#include "game/content/assets/model.hpp"
#include "game/world/keys/mesh_walk.hpp"
#include "game/world/physics/sphere.hpp"

namespace tolm::game::world::physics {

class physics_presenter;

// Finds the face of a posed model that a segment meets nearest its start,
// nearer than the distance it is given.
class segment_query_node_visitor : public keys::mesh_matrix_stack {
public:
    explicit segment_query_node_visitor(physics_presenter& presenter) : presenter(presenter) {}

    void visit_mesh(content::assets::model const& model, int mesh, int node);

    physics::segment segment{};
    math::vector<3, float> hit_point{};
    math::vector<3, float> hit_normal{};
    bool hit = false;
    float nearest = 0.0f;

private:
    [[maybe_unused]] physics_presenter& presenter;
};

} // namespace tolm::game::world::physics
