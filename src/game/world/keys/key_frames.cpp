/*
 * Turns the frames a key has played into the frame it shows, tests markers against the window a
 * step covered, and samples and blends the poses of model nodes. These are plain calculations on
 * the arguments, with no state kept between calls. The shown frame and the marker window of a loop
 * are both folded by the same reduction, so they agree on where the loop starts again.
 */
#include "game/world/keys/key_frames.hpp"

#include "base/math/interpolation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tolm::game::world::keys {

namespace {

constexpr std::uint32_t rest_on_first_frame =
    static_cast<std::uint32_t>(flags::key_flag::rest_on_first_frame);
constexpr std::uint32_t hold_last_frame = static_cast<std::uint32_t>(flags::key_flag::hold_last_frame);

// x reduced into [0, n) for a positive n.
double reduce(double x, double n) {
    // fmod keeps the sign of x: -3 in a loop of 10 leaves -3, which the next step lifts to 7.
    double r = std::fmod(x, n);
    if (r < 0.0) {
        r += n;
    }
    // A tiny negative remainder plus n rounds to n itself.
    return r < n ? r : 0.0;
}

// A component that overflowed to infinity (or was lost to NaN) on the way
// becomes 0, so no pose hands a non-number to the matrices.
math::vector<3, float> finite(math::vector<3, float> v) {
    for (float& c : v.components) {
        if (!std::isfinite(c)) {
            c = 0.0f;
        }
    }
    return v;
}

} // namespace

int get_node_track(utility::flag_set<flags::mesh_node_type> type) {
    std::uint32_t const bits = type.get_bits();
    if ((bits & 0x0Fu) != 0) {
        return 0;
    }
    return (bits & 0xF0u) != 0 ? 1 : 2;
}

double get_step_frame(utility::flag_set<flags::key_flag> flags, double reached, std::uint32_t frame_count) {
    auto const bits = static_cast<std::uint32_t>(flags.get_bits());
    double const n = frame_count;
    if (bits == 0) {
        // The count is tested first, as fmod by 0 gives NaN. Reaching 25 in a loop of 10 frames
        // shows frame 5.
        return frame_count == 0 || !std::isfinite(reached) ? 0.0 : reduce(reached, n);
    }
    double frame = reached;
    if ((bits & rest_on_first_frame) != 0) {
        frame = reached <= n ? reached : 0.0;
    } else if ((bits & hold_last_frame) != 0) {
        frame = std::min(reached, n);
    }
    if (!std::isfinite(frame)) {
        frame = frame > 0.0 ? n : 0.0;
    }
    return frame;
}

marker_window::marker_window(double from, double to, bool wrap, double frame_count) {
    // Written as a negated test so that a NaN on either side also leaves the window empty.
    if (!(from < to)) {
        return;
    }
    if (!wrap) {
        shape = kind::span;
        low = from;
        high = to;
        return;
    }
    if (!(frame_count > 0.0)) {
        return;
    }
    if (to - from >= frame_count) {
        shape = kind::every;
        return;
    }
    // A step from 8 to 12 in a loop of 10 gives low 8 and high 2, a wrapped window that selects 8,
    // 9, 0 and 1.
    low = reduce(from, frame_count);
    high = reduce(to, frame_count);
    shape = low <= high ? kind::span : kind::wrapped;
}

bool marker_window::selects(double frame) const {
    switch (shape) {
    case kind::none:
        return false;
    case kind::every:
        return true;
    case kind::span:
        return low <= frame && frame < high;
    case kind::wrapped:
        return frame >= low || frame < high;
    }
    return false;
}

node_pose get_animation_pose(content::assets::animation const& animation, int node, double frame) {
    if (node < 0 || static_cast<std::size_t>(node) >= animation.nodes.size()) {
        return {};
    }
    auto const& frames = animation.nodes[static_cast<std::size_t>(node)].frames;
    if (frames.empty()) {
        return {};
    }

    // The first entry past the frame. An entry's frame number is an integer,
    // so being at most the frame is being at most its floor.
    std::size_t low = 0;
    std::size_t high = frames.size();
    while (low < high) {
        std::size_t const middle = low + (high - low) / 2;
        if (static_cast<double>(frames[middle].frame) <= frame) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // low is now the number of entries at or before the frame. With keyframes at 0, 10 and 20,
    // frame 12 gives low 2, so the entry at 10 is moved by d = 2. Before the first keyframe the
    // last entry serves and d is negative.
    auto const& entry = low == 0 ? frames.back() : frames[low - 1];

    float const d = static_cast<float>(frame) - static_cast<float>(entry.frame);
    return {finite(entry.orientation + d * entry.delta_orientation),
            finite(entry.position + d * entry.delta_position)};
}

node_pose blend_poses(node_pose const& current, node_pose const& previous, float previous_weight) {
    node_pose blended;
    for (std::size_t i = 0; i < 3; ++i) {
        blended.orientation[i] =
            math::clerp(current.orientation[i], previous.orientation[i], previous_weight);
    }
    // A weight of 1 gives the previous position alone, 0 the current one.
    blended.position = previous_weight * previous.position + (1.0f - previous_weight) * current.position;
    return blended;
}

} // namespace tolm::game::world::keys
