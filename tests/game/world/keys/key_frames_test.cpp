#include "game/world/keys/key_frames.hpp"
#include "key_assets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using tolm::flags::key_flag;
using tolm::flags::mesh_node_type;
using tolm::game::world::keys::blend_poses;
using tolm::game::world::keys::get_animation_pose;
using tolm::game::world::keys::get_node_track;
using tolm::game::world::keys::get_step_frame;
using tolm::game::world::keys::marker_window;
using tolm::game::world::keys::node_pose;
using key_flags = tolm::utility::flag_set<key_flag>;
using node_type = tolm::utility::flag_set<mesh_node_type>;
using vec3 = tolm::math::vector<3, float>;

double const infinity = std::numeric_limits<double>::infinity();
double const not_a_number = std::numeric_limits<double>::quiet_NaN();

void expect_near(vec3 const& actual, vec3 const& expected, char const* what) {
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " component " << i;
    }
}

TEST(key_frames_test, the_flags_choose_the_frame_of_a_step) {
    struct row {
        unsigned flags;
        double reached;
        unsigned count;
        double frame;
    };
    row const rows[] = {
        // Loops.
        {0, 10.06, 10, 0.06},
        {0, 25.0, 10, 5.0},
        {0, 10.0, 10, 0.0},
        // A key running backwards stays inside the loop.
        {0, -0.5, 10, 9.5},
        // No frames to loop over, or no finite time: frame 0.
        {0, 5.0, 0, 0.0},
        {0, infinity, 10, 0.0},
        {0, not_a_number, 10, 0.0},
        // Rests on frame 0 once past the end, also with 0x4.
        {0x1, 9.9, 10, 9.9},
        {0x1, 10.0, 10, 10.0},
        {0x1, 10.5, 10, 0.0},
        {0x5, 12.0, 10, 0.0},
        {0x1, infinity, 10, 0.0},
        // Holds at the end.
        {0x4, 3.0, 10, 3.0},
        {0x4, 12.0, 10, 10.0},
        {0x24, 12.0, 10, 10.0},
        {0x4, not_a_number, 10, 0.0},
        // Any other bits run on.
        {0x2, 12.0, 10, 12.0},
        {0x20, 25.5, 10, 25.5},
        {0x80000000u, 7.0, 0, 7.0},
        {0x2, infinity, 10, 10.0},
        {0x2, not_a_number, 10, 0.0},
    };
    for (auto const& r : rows) {
        double const frame = get_step_frame(key_flags(r.flags), r.reached, r.count);
        EXPECT_NEAR(frame, r.frame, 1e-9)
            << "flags " << r.flags << " reached " << r.reached << " of " << r.count;
    }
}

TEST(key_frames_test, a_step_selects_the_markers_it_passed) {
    struct row {
        double from;
        double to;
        bool wrap;
        double count;
        std::vector<double> selected;
        std::vector<double> not_selected;
    };
    row const rows[] = {
        // Across the end of a loop: the frames not below 9.9 and those
        // below 0.06, including frame 0.
        {9.9, 10.06, true, 10, {9.9, 9.95, 0.0, 0.05}, {0.07, 9.89, 5.0}},
        {102.0, 103.5, true, 10, {2.0, 3.0}, {3.5, 1.9, 12.0}},
        // Without a loop the window is taken as it is.
        {9.9, 10.06, false, 10, {9.9, 10.0}, {0.0, 10.06}},
        // Nothing for a step that does not move forward.
        {4.0, 4.0, true, 10, {}, {4.0, 0.0}},
        {5.0, 4.9, true, 10, {}, {0.0, 4.9, 5.0, 9.0}},
        {5.0, 4.9, false, 10, {}, {4.9, 5.0}},
        {not_a_number, 3.0, true, 10, {}, {0.0, 2.0}},
        // A looping step of a whole loop or more passes every marker once.
        {0.0, 10.0, true, 10, {0.0, 5.0, 9.99}, {}},
        {3.0, 13.5, true, 10, {0.0, 3.2, 9.0}, {}},
        // A loop of no frames has no window to reduce into.
        {0.0, 1.0, true, 0, {}, {0.0, 0.5}},
    };
    for (auto const& r : rows) {
        marker_window const window(r.from, r.to, r.wrap, r.count);
        for (double const f : r.selected) {
            EXPECT_TRUE(window.selects(f)) << r.from << " to " << r.to << " passes " << f;
        }
        for (double const f : r.not_selected) {
            EXPECT_FALSE(window.selects(f)) << r.from << " to " << r.to << " does not pass " << f;
        }
    }
}

TEST(key_frames_test, the_type_of_a_node_chooses_its_track) {
    EXPECT_EQ(get_node_track(node_type(0x1)), 0);
    EXPECT_EQ(get_node_track(node_type(0x18)), 0);
    EXPECT_EQ(get_node_track(node_type(0x20)), 1);
    EXPECT_EQ(get_node_track(node_type(0xF00)), 2);
    EXPECT_EQ(get_node_track(node_type(0)), 2);
}

class animation_pose_test : public ::testing::Test {
protected:
    tolm::game::testing::asset_files assets;
    tolm::content::assets::animation const& key = assets.load_key();
};

TEST_F(animation_pose_test, a_node_moves_from_its_keyframe_by_its_changes) {
    struct row {
        double frame;
        vec3 orientation;
        vec3 position;
    };
    row const rows[] = {
        {0.0, {0, 0, 0}, {0, 0, 0}},
        {2.5, {0, 25, 0}, {0.25, 0, 0}},
        // The entry of frame 5 from there on, also beyond the last entry.
        {5.0, {0, 50, 0}, {0, 0.5, 0}},
        {7.0, {0, 30, 0}, {0, 1.5, 0}},
        {20.0, {0, -100, 0}, {0, 8, 0}},
        // Before the first entry: the last one, extrapolated backwards.
        {-1.0, {0, 110, 0}, {0, -2.5, 0}},
    };
    for (auto const& r : rows) {
        node_pose const pose = get_animation_pose(key, 0, r.frame);
        expect_near(pose.orientation, r.orientation, "orientation");
        expect_near(pose.position, r.position, "position");
    }
}

TEST_F(animation_pose_test, nodes_that_the_key_does_not_animate_get_the_zero_pose) {
    EXPECT_EQ(get_animation_pose(key, 1, 3.0), node_pose{});
    EXPECT_EQ(get_animation_pose(key, 2, 3.0), node_pose{});
    EXPECT_EQ(get_animation_pose(key, -1, 3.0), node_pose{});
}

TEST(key_frames_test, poses_stay_finite_for_any_keyframe_list) {
    tolm::content::assets::animation key;
    float const huge = std::numeric_limits<float>::max();
    auto& node = key.nodes.emplace_back();
    // Out of order, and changes that overflow away from their keyframe.
    node.frames.push_back({8, vec3(1, 2, 3), vec3(huge, 0, 0), vec3(0, 0, 0), vec3(huge, 1, 0)});
    node.frames.push_back({2, vec3(0, 0, 0), vec3(0, 0, 0), vec3(0, huge, 0), vec3(0, 0, 0)});
    for (double const frame : {-1e30, 0.0, 2.0, 5.0, 9.0, 1e30, not_a_number}) {
        node_pose const pose = get_animation_pose(key, 0, frame);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(pose.orientation[i]) && std::isfinite(pose.position[i])) << frame;
        }
    }
}

TEST(key_frames_test, a_blend_turns_the_shorter_way_round) {
    node_pose const current{vec3(10, 90, 0), vec3(0, 0, 0)};
    node_pose const previous{vec3(350, 0, 720), vec3(2, 4, -2)};

    node_pose const half = blend_poses(current, previous, 0.5f);
    expect_near(half.orientation, vec3(0, 45, 0), "halfway");
    expect_near(half.position, vec3(1, 2, -1), "halfway");

    node_pose const done = blend_poses(current, previous, 0.0f);
    expect_near(done.orientation, vec3(10, 90, 0), "faded out");
    expect_near(done.position, vec3(0, 0, 0), "faded out");
}

} // namespace
