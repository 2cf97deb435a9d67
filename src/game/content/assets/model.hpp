#pragma once

#include "base/content/asset.hpp"
#include "base/math/vector.hpp"
#include "base/utility/flag_set.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/flags/mesh_node_type.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolm::content::loaders {
class model_loader;
}

namespace tolm::content::assets {

// A polygon of a mesh. Every index lies inside the list it indexes: the
// loader refuses a model that breaks this.
class model_face {
public:
    // Index into the model's materials; negative for none.
    std::int32_t material = 0;
    // The bit 0x2 marks a translucent face.
    std::uint32_t type = 0;
    std::uint32_t geometry_mode = 0;
    std::uint32_t lighting_mode = 0;
    std::uint32_t texture_mode = 0;
    float extra_light = 0.0f;
    // (index into the mesh's vertices, index into its texture_vertices).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> vertices;
    math::vector<3, float> normal{};
};

class model_mesh {
public:
    std::int32_t num = 0;
    float radius = 0.0f;
    std::uint32_t geometry_mode = 0;
    std::uint32_t lighting_mode = 0;
    std::uint32_t texture_mode = 0;
    std::vector<math::vector<3, float>> vertices;
    // One per vertex.
    std::vector<math::vector<3, float>> vertex_normals;
    // (u, v); never empty once loaded.
    std::vector<math::vector<2, float>> texture_vertices;
    std::vector<model_face> faces;
};

class model_geoset {
public:
    std::vector<model_mesh> meshes;
};

// A node of the hierarchy that places meshes relative to each other. Links
// are indices into the model's hierarchy_nodes, negative for none; following
// child and sibling links from the roots reaches every node exactly once.
class model_node {
public:
    utility::flag_set<tolm::flags::mesh_node_type> type;
    // Index into the first geoset's meshes; negative for none.
    std::int32_t mesh = 0;
    std::int32_t parent = 0;
    // The first child; sibling is the next node with the same parent.
    std::int32_t child = 0;
    std::int32_t sibling = 0;
    std::int32_t num_children = 0;
    // Relative to the parent.
    math::vector<3, float> offset{};
    // Pitch, yaw, roll in degrees.
    math::vector<3, float> rotation{};
    math::vector<3, float> pivot{};
    std::string name;
};

// A 3DO file. The materials belong to the content manager that loaded it.
class model : public asset {
public:
    using loader = loaders::model_loader;

    std::vector<std::string> material_names;
    // One per name, in the same order.
    std::vector<material const*> materials;
    float radius = 0.0f;
    math::vector<3, float> insert_offset{};
    std::vector<model_geoset> geosets;
    std::vector<model_node> hierarchy_nodes;
};

} // namespace tolm::content::assets
