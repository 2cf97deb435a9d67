/*
 * Checks the depth-first walk over a model's node hierarchy: which meshes are visited, in what
 * order, with what matrix, and what the walk leaves on the matrix stack. The tests hand the walk a
 * recording_visitor, which copies the current matrix at each visit, and compare the copies with
 * points worked out by hand or with matrix products built in the test. Poses come from a callback,
 * so a test can move a node without changing the model. The last two tests use generated
 * hierarchies and the placement matrix alone.
 */
#include "base/math/rotation.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/world/keys/mesh_walk.hpp"
#include "key_assets.hpp"
#include "recording_visitor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using tolm::content::assets::model;
using tolm::content::assets::model_node;
using tolm::game::testing::recording_visitor;
using tolm::game::world::keys::node_pose;
using tolm::game::world::keys::walk_mesh_nodes;
using matrix = tolm::math::matrix<4, float>;
using vec3 = tolm::math::vector<3, float>;

// Hands back the node's own rotation and offset, so the walk shows the model unposed. The node
// index is not needed for that.
node_pose rest_pose(int, model_node const& node) {
    return {node.rotation, node.offset};
}

// Allows 1e-5 per component, since a turn by 90 degrees in floats leaves small remainders where
// the exact result is 0.
void expect_near(vec3 const& actual, vec3 const& expected, char const* what) {
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " component " << i;
    }
}

void expect_near(matrix const& actual, matrix const& expected, char const* what) {
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " element " << i;
    }
}

class mesh_walk_test : public ::testing::Test {
protected:
    // Stays ahead of `five`, which is loaded through it: members are initialised in the order they
    // are declared.
    tolm::game::testing::asset_files assets;
    model const& five = assets.load_model();
};

// The points are placed by hand: yaw 90 turns x to y, pitch 90 turns y to
// z, roll 90 turns z to x.
TEST_F(mesh_walk_test, every_mesh_is_visited_once_with_its_parents_transforms) {
    recording_visitor visitor;
    walk_mesh_nodes(visitor, five, 0, rest_pose, nullptr, 0.0f);

    // Depth first: node 2 has no mesh, but its child 4 comes after the
    // subtree of its earlier sibling 1.
    EXPECT_THAT(visitor.nodes(), ElementsAre(0, 1, 3, 4));
    ASSERT_EQ(visitor.visits.size(), 4u);
    EXPECT_EQ(visitor.visits[0].mesh, 0);
    EXPECT_EQ(visitor.visits[1].mesh, 1);
    EXPECT_EQ(visitor.visits[2].mesh, 2);
    // Nodes 0 and 4 share mesh 0, so a visit is told apart by its node and not by its mesh.
    EXPECT_EQ(visitor.visits[3].mesh, 0);
    // One saved matrix per level of depth.
    EXPECT_EQ(visitor.visits[0].depth, 1u);
    EXPECT_EQ(visitor.visits[1].depth, 2u);
    EXPECT_EQ(visitor.visits[2].depth, 3u);
    // Node 4 is as deep as node 3 because its parent, node 2, saves a matrix too, although it has
    // no mesh.
    EXPECT_EQ(visitor.visits[3].depth, 3u);

    expect_near(visitor.place(0, {0, 0, 0}), {1, 0, 0}, "root origin");
    expect_near(visitor.place(0, {1, 0, 0}), {1, 1, 0}, "root x");
    // Node 1's mesh hangs from its pivot, (0, 0, 1) pitched to (0, -1, 0).
    expect_near(visitor.place(1, {0, 0, 0}), {0, 0, 0}, "arm origin");
    // The point cancels the pivot and leaves node 1's offset (0, 2, 0). The root's yaw turns that
    // to (-2, 0, 0), and its offset (1, 0, 0) makes (-1, 0, 0).
    expect_near(visitor.place(1, {0, 0, -1}), {-1, 0, 0}, "arm at its pivot's back");
    // Node 3 hangs from node 1 without node 1's pivot.
    expect_near(visitor.place(3, {0, 0, 0}), {-1, 1, 0}, "hand origin");
    expect_near(visitor.place(3, {0, 0, 1}), {0, 1, 0}, "hand z");
    // From the inside out: node 4's pivot and offset make (1, 1, 0), node 2's roll gives (0, 1,
    // -1), its offset (0, 1, 2), and the root's yaw and offset (0, 0, 2).
    expect_near(visitor.place(4, {0, 0, 0}), {0, 0, 2}, "foot origin");
    expect_near(visitor.place(4, {0, 0, 1}), {0, 1, 2}, "foot z");

    // The walk leaves the stack as it found it.
    EXPECT_TRUE(visitor.saved.empty());
    // Compared exactly, without a tolerance: the walk has to bring back the saved matrix itself,
    // not one with the transforms undone by inverses.
    EXPECT_EQ(visitor.current, matrix());
}

TEST_F(mesh_walk_test, transforms_are_the_product_of_the_local_transforms) {
    using tolm::math::make_rotation_matrix;
    using tolm::math::make_translation_matrix;
    // Node 1 turned by every angle at once, node 3 moved, under a placement.
    auto pose = [](int index, model_node const& node) {
        if (index == 1) {
            return node_pose{vec3(10, 20, 30), node.offset};
        }
        return index == 3 ? node_pose{node.rotation, vec3(0.5f, -1, 2)} : rest_pose(index, node);
    };
    recording_visitor visitor;
    matrix const placement = make_translation_matrix(vec3(4, 5, 6));
    // Set before the walk, which multiplies onto the current matrix, so the placement is the
    // leftmost factor of each product below.
    visitor.current = placement;
    walk_mesh_nodes(visitor, five, 0, pose, nullptr, 0.0f);

    // The factors apply to a point from right to left: pivot, roll about y, pitch about x, yaw
    // about z, offset. Rotations do not commute, so node 1's three nonzero angles would show a
    // swapped order.
    auto local = [](vec3 const& offset, vec3 const& angles, vec3 const& pivot) {
        return make_translation_matrix(offset) * make_rotation_matrix(angles.y(), vec3(0, 0, 1)) *
               make_rotation_matrix(angles.x(), vec3(1, 0, 0)) *
               make_rotation_matrix(angles.z(), vec3(0, 1, 0)) * make_translation_matrix(pivot);
    };
    matrix const m0 = placement * local(vec3(1, 0, 0), vec3(0, 90, 0), vec3(0, 0, 0));
    matrix const m1 = m0 * local(vec3(0, 2, 0), vec3(10, 20, 30), vec3(0, 0, 1));
    // The translation by (0, 0, -1) takes node 1's pivot out again, because the pivot moves the
    // node's mesh but not its children.
    matrix const m3 =
        m1 * make_translation_matrix(vec3(0, 0, -1)) * local(vec3(0.5f, -1, 2), vec3(0, 0, 0), vec3(0, 0, 0));
    matrix const m4 = m0 * local(vec3(0, 0, 3), vec3(0, 0, 90), vec3(0, 0, 0)) *
                      local(vec3(0, 1, 0), vec3(0, 0, 0), vec3(1, 0, 0));
    ASSERT_EQ(visitor.visits.size(), 4u);
    expect_near(visitor.visits[0].transform, m0, "node 0");
    expect_near(visitor.visits[1].transform, m1, "node 1");
    expect_near(visitor.visits[2].transform, m3, "node 3");
    expect_near(visitor.visits[3].transform, m4, "node 4");
    EXPECT_EQ(visitor.current, placement);
}

TEST_F(mesh_walk_test, a_walk_from_an_inner_node_covers_it_and_its_later_siblings) {
    recording_visitor visitor;
    // Node 3 is the child of node 1, and node 4 is reached through the later sibling 2. The root
    // is left out, and so are its transforms.
    walk_mesh_nodes(visitor, five, 1, rest_pose, nullptr, 0.0f);
    EXPECT_THAT(visitor.nodes(), ElementsAre(1, 3, 4));

    recording_visitor none;
    // The nodes are numbered 0 to 4, so -1 and 5 are the first indices outside on either side.
    walk_mesh_nodes(none, five, -1, rest_pose, nullptr, 0.0f);
    walk_mesh_nodes(none, five, 5, rest_pose, nullptr, 0.0f);
    EXPECT_TRUE(none.visits.empty());
}

TEST_F(mesh_walk_test, a_puppet_pitches_its_joint_nodes_by_a_third_of_the_head_pitch) {
    tolm::content::assets::puppet puppet;
    // Joint 0 is node 1, joint 6 node 4; joint 7 (node 0) is not a head
    // joint; joint 3 names node 1 again, which turns once.
    puppet.joints = {{0, 1}, {3, 1}, {6, 4}, {7, 0}};

    auto pose = [&](int index, model_node const& node) { return rest_pose(index, node); };
    recording_visitor plain;
    recording_visitor pitched;
    walk_mesh_nodes(plain, five, 0, pose, nullptr, 30.0f);
    walk_mesh_nodes(pitched, five, 0, pose, &puppet, 30.0f);

    // Node 0 is unchanged; node 1 pitches 100 degrees instead of 90.
    expect_near(pitched.visits[0].transform, plain.visits[0].transform, "node 0");
    matrix const ten = tolm::math::make_rotation_matrix(10.0f, vec3(1, 0, 0));
    // The extra pitch goes between the rotation and the pivot, so the pivot is taken out, the 10
    // degrees (30 / 3) are applied, and the pivot is put back.
    matrix const m1 = plain.visits[1].transform * tolm::math::make_translation_matrix(vec3(0, 0, -1)) * ten *
                      tolm::math::make_translation_matrix(vec3(0, 0, 1));
    expect_near(pitched.visits[1].transform, m1, "node 1");
    // Node 4 pitches 10 degrees about its own origin, before its pivot.
    expect_near(pitched.place(4, {-1, 0, 0}), plain.place(4, {-1, 0, 0}), "foot at its joint");
    // This point lies one unit from the pitch axis, so 10 degrees move it by about 0.17, well over
    // the bound.
    EXPECT_GT(tolm::math::length(pitched.place(4, {-1, 1, 0}) - plain.place(4, {-1, 1, 0})), 0.1f);
}

TEST(mesh_walk_deep_test, a_deep_or_wide_hierarchy_walks_without_recursion) {
    int const count = 100000;
    model deep;
    model wide;
    deep.geosets.emplace_back().meshes.emplace_back();
    wide.geosets.emplace_back().meshes.emplace_back();
    for (int i = 0; i < count; ++i) {
        model_node node;
        node.mesh = 0;
        node.child = -1;
        node.sibling = -1;
        // Copied while the child link is still -1. That gives `deep` a chain of children and
        // `wide` a flat row of siblings from the same loop.
        model_node sibling = node;
        node.child = i + 1 < count ? i + 1 : -1;
        sibling.sibling = node.child;
        deep.hierarchy_nodes.push_back(node);
        wide.hierarchy_nodes.push_back(sibling);
    }
    // Links that loop end once every node had its visit.
    wide.hierarchy_nodes.back().sibling = 0;

    for (model const* m : {&deep, &wide}) {
        recording_visitor visitor;
        walk_mesh_nodes(visitor, *m, 0, rest_pose, nullptr, 0.0f);
        EXPECT_EQ(visitor.visits.size(), std::size_t(count));
        EXPECT_TRUE(visitor.saved.empty());
    }
}

TEST(mesh_walk_deep_test, a_placement_rotates_by_a_quaternion_of_any_length) {
    using tolm::game::world::keys::get_placement_matrix;
    auto const unit = tolm::math::make_euler(vec3(10, 20, 30));
    // Doubling all four components keeps the rotation and changes only the length, so both
    // matrices have to agree.
    tolm::math::quaternion<float> const twice(2 * unit.w, 2 * unit.x, 2 * unit.y, 2 * unit.z);
    expect_near(get_placement_matrix(vec3(1, 2, 3), twice), get_placement_matrix(vec3(1, 2, 3), unit),
                "length 2");
    // A zero quaternion places without turning.
    expect_near(get_placement_matrix(vec3(1, 2, 3), {0, 0, 0, 0}),
                tolm::math::make_translation_matrix(vec3(1, 2, 3)), "zero");
}

} // namespace
