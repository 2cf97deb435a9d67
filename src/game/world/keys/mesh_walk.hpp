#pragma once

#include "base/math/matrix.hpp"
#include "base/math/quaternion.hpp"
#include "base/math/rotation.hpp"
#include "base/math/vector.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/world/keys/key_frames.hpp"

#include <boost/container/small_vector.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <deque>

// The walk of a model's node hierarchy. Each node is placed by its pose (its
// rest pose, or one computed from a key mix) relative to its parent, and each
// node that has a mesh is handed to a visitor together with the mesh's full
// transform. Physics contacts, segment queries and the drawing of things and
// of the first-person model are such visitors.
//
// A visitor keeps a current model matrix and a stack of saved ones:
//
//     struct my_visitor : keys::mesh_matrix_stack {
//         void visit_mesh(content::assets::model const& model, int mesh, int node) {
//             // current is this mesh's transform; mesh indexes
//             // model.geosets[0].meshes, node model.hierarchy_nodes.
//         }
//     };
//
// - push_matrix() saves a copy of the current matrix;
// - concatenate_matrix(L) makes the current matrix M into M x L;
// - pop_matrix() makes the most recently saved matrix current again and
//   drops it from the stack;
// - visit_mesh(model, mesh, node) is called once for every node that has a
//   mesh, in the walk's order, while the current matrix is the mesh's
//   transform. A mesh index passed here always lies inside the model's first
//   geoset.
//
// A visitor that draws can keep its matrices elsewhere (a shader's matrix
// stack) and upload the current one from concatenate_matrix and pop_matrix:
// those are the only calls that change it. Whoever starts a walk at a node
// sets the visitor's current matrix to the placement first; a walk leaves the
// visitor's stack as it found it.
//
// Matrices are column-major 4 x 4 floats and a mesh point p is placed at
// M x p. A node of pose (pitch, yaw, roll; position) and pivot v contributes
// L = T(position) R(z, yaw) R(x, pitch) R(y, roll) T(v) to its mesh, and the
// same without T(v) to its children. The order is depth first: a node, its
// children, then its next sibling, every sibling placed relative to the
// parent.
namespace tolm::game::world::keys {

template <typename V>
concept mesh_visitor = requires(V& visitor, math::matrix<4, float> const& m,
                                content::assets::model const& model, int index) {
    visitor.push_matrix();
    visitor.concatenate_matrix(m);
    visitor.pop_matrix();
    visitor.visit_mesh(model, index, index);
};

// The current matrix and the saved ones, for visitors that keep their own.
struct mesh_matrix_stack {
    math::matrix<4, float> current;
    std::deque<math::matrix<4, float>> saved;

    void push_matrix() { saved.push_back(current); }
    void concatenate_matrix(math::matrix<4, float> const& m) { current = current * m; }
    void pop_matrix() {
        current = saved.back();
        saved.pop_back();
    }
};

// T(position) times the rotation of the orientation, exact for a quaternion
// of any length. A quaternion of no usable length (zero, or not a number)
// places without rotation, so no walk multiplies by a non-number.
inline math::matrix<4, float> get_placement_matrix(math::vector<3, float> const& position,
                                                   math::quaternion<float> const& orientation) {
    auto const& q = orientation;
    float const norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    math::matrix<4, float> placement = math::make_translation_matrix(position);
    if (std::isnormal(norm)) {
        placement = placement * math::convert_to_rotation_matrix(orientation);
    }
    return placement;
}

// The node transform T(position) R(z, yaw) R(x, pitch) R(y, roll) T(pivot).
inline math::matrix<4, float> get_node_matrix(node_pose const& pose, math::vector<3, float> const& pivot) {
    using vec3 = math::vector<3, float>;
    return math::make_translation_matrix(pose.position) *
           math::make_rotation_matrix(pose.orientation.y(), vec3(0, 0, 1)) *
           math::make_rotation_matrix(pose.orientation.x(), vec3(1, 0, 0)) *
           math::make_rotation_matrix(pose.orientation.z(), vec3(0, 1, 0)) *
           math::make_translation_matrix(pivot);
}

// Walks from `root` through its children and next siblings. pose_of(index,
// node) gives each node's pose. With a puppet, a third of head_pitch is added
// to the pitch of the nodes of the puppet's joints 0 to 6.
//
// The walk loops instead of recursing, so a deep or wide hierarchy cannot
// exhaust the call stack, and it visits no more nodes than the model has,
// even if its links did loop (the loader refuses such models). Links outside
// the node list end a branch.
template <mesh_visitor V, typename PoseOf>
void walk_mesh_nodes(V& visitor, content::assets::model const& model, int root, PoseOf&& pose_of,
                     content::assets::puppet const* puppet, float head_pitch) {
    auto const& nodes = model.hierarchy_nodes;
    float const joint_pitch = std::isfinite(head_pitch) ? head_pitch / 3.0f : 0.0f;
    std::size_t const mesh_count = model.geosets.empty() ? 0 : model.geosets.front().meshes.size();

    std::array<int, 7> joint_nodes;
    joint_nodes.fill(-1);
    if (puppet != nullptr) {
        for (int joint = 0; joint < 7; ++joint) {
            if (auto const found = puppet->joints.find(joint); found != puppet->joints.end()) {
                joint_nodes[static_cast<std::size_t>(joint)] = found->second;
            }
        }
    }

    // The sibling to go on with once a node's children are done: one entry
    // per level of depth, matching the visitor's saved matrices.
    boost::container::small_vector<int, 16> siblings;
    std::size_t visits = 0;
    int index = root;
    for (;;) {
        if (index >= 0 && static_cast<std::size_t>(index) < nodes.size() && visits < nodes.size()) {
            ++visits;
            auto const& node = nodes[static_cast<std::size_t>(index)];
            visitor.push_matrix();
            node_pose pose = pose_of(index, node);
            for (int const joint_node : joint_nodes) {
                if (joint_node == index) {
                    pose.orientation.x() += joint_pitch;
                    break;
                }
            }
            visitor.concatenate_matrix(get_node_matrix(pose, node.pivot));
            if (node.mesh >= 0 && static_cast<std::size_t>(node.mesh) < mesh_count) {
                visitor.visit_mesh(model, node.mesh, index);
            }
            visitor.concatenate_matrix(math::make_translation_matrix(-node.pivot));
            siblings.push_back(node.sibling);
            index = node.child;
            continue;
        }
        if (siblings.empty()) {
            return;
        }
        visitor.pop_matrix();
        index = siblings.back();
        siblings.pop_back();
    }
}

} // namespace tolm::game::world::keys
