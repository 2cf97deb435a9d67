#pragma once

#include "base/math/vector.hpp"
#include "base/utility/flag_set.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/flags/key_flag.hpp"
#include "game/content/flags/mesh_node_type.hpp"

#include <cstdint>

// The arithmetic of playing keys: which frame a key shows after a step, which
// markers a step passes, and the pose of one model node at a frame. Every
// animation that the loader accepts is defined here: a frame count of 0,
// keyframe lists empty or out of order, nodes that the animation lacks, and
// frames far beyond any keyframe give finite frames and poses.
namespace tolm::game::world::keys {

// A node's orientation (pitch, yaw, roll in degrees) and position. The zero
// pose is all zero.
struct node_pose {
    math::vector<3, float> orientation{};
    math::vector<3, float> position{};

    bool operator==(node_pose const&) const = default;
};

// The track of a key mix that poses a node of this type: 0 for a bit in
// 0x0F, else 1 for a bit in 0xF0, else 2.
int get_node_track(utility::flag_set<flags::mesh_node_type> type);

// The frame that a key of these flags shows when it has played `reached`
// frames (its time times the frame rate) of an animation of frame_count
// frames:
// - flags 0 loop: reached modulo the count, in [0, count);
// - 0x1 rests on frame 0 once reached passes the count;
// - 0x4 (without 0x1) holds at the count;
// - any other flags run on without bound.
// A count of 0 loops on frame 0. The result is always finite: a reach that
// is not (a rate or time too large) holds at the count when it grew without
// bound and gives 0 when it is not a number.
double get_step_frame(utility::flag_set<flags::key_flag> flags, double reached, std::uint32_t frame_count);

// The frames that one step of a key passed, from `from` to `to` (its frame
// before and after, neither reduced nor bounded): [from, to), or for a loop
// of frame_count frames the same window reduced into the loop. A step that
// does not move forward selects nothing (a key of speed 0 or running
// backwards), and a looping step of a whole loop or more selects every
// marker, once.
class marker_window {
public:
    marker_window(double from, double to, bool wrap, double frame_count);

    bool selects(double frame) const;

private:
    enum class kind : std::uint8_t { none, every, span, wrapped };
    kind shape = kind::none;
    double low = 0.0;
    double high = 0.0;
};

// The pose of an animated node at a frame: its last keyframe at or before the
// frame (the list's last one when the frame lies before all of them), moved
// by its changes per frame over the distance from that keyframe. The zero
// pose for a node that the animation does not animate. The keyframes are
// searched by bisection as if sorted; an unsorted list still yields one of
// its entries.
node_pose get_animation_pose(content::assets::animation const& animation, int node, double frame);

// The pose weighted `previous_weight` towards prev: each angle along the
// shorter arc, the position linearly.
node_pose blend_poses(node_pose const& current, node_pose const& previous, float previous_weight);

} // namespace tolm::game::world::keys
