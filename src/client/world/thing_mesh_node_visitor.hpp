#pragma once

#include "base/math/matrix.hpp"

#include <array>

namespace tolm::content::assets {
class material;
class model;
} // namespace tolm::content::assets

namespace tolm::client::world {

class level_view;

// Draws the meshes of one thing's posed model through the level view's
// matrix stack, with the weapon mesh and sabers at their nodes. Lives for
// one walk.
class thing_mesh_node_visitor {
public:
    std::array<float, 4> colour{};
    level_view& view;
    int weapon_node = -1;
    int saber_node = -1;
    int second_saber_node = -1;
    content::assets::model const* weapon_mesh = nullptr;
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
