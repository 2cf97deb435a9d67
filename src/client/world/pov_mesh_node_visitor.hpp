#pragma once

#include "base/math/matrix.hpp"

#include <array>

namespace tolm::content::assets {
class material;
class model;
} // namespace tolm::content::assets

namespace tolm::client::world {

class level_view;

// Draws the meshes of the first-person model through the level view's
// matrix stack, with the player's saber at its node. Lives for one walk.
class pov_mesh_node_visitor {
public:
    std::array<float, 4> colour{};
    level_view& view;
    int saber_node = -1;
    float saber_extension = 0.0f;
    float saber_base_radius = 0.0f;
    float saber_tip_radius = 0.0f;
    content::assets::material const* saber_base_material = nullptr;
    content::assets::material const* saber_tip_material = nullptr;

    void push_matrix();
    void concatenate_matrix(math::matrix<4, float> const& m);
    void pop_matrix();
    void visit_mesh(content::assets::model const& model, int mesh, int node);
};

} // namespace tolm::client::world
