#pragma once

#include "base/content/asset.hpp"
#include "base/math/vector.hpp"
#include "game/content/flags/key_marker_type.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace tolm::content::loaders {
class animation_loader;
}

namespace tolm::content::assets {

// One keyframe of a node: its pose at frame and the pose's change per frame
// after it. Orientations are pitch, yaw and roll in degrees.
class animation_frame {
public:
    std::int32_t frame = 0;
    math::vector<3, float> position{};
    math::vector<3, float> orientation{};
    math::vector<3, float> delta_position{};
    math::vector<3, float> delta_orientation{};
};

// The keyframes of one model hierarchy node, in file order (expected by
// ascending frame; not checked).
class animation_node {
public:
    std::vector<animation_frame> frames;
};

// A KEY file: keyframes per hierarchy node and timed markers. frame_rate is
// always a positive number: the loader refuses any other.
class animation : public asset {
public:
    using loader = loaders::animation_loader;

    std::uint32_t flags = 0;
    std::uint32_t frame_count = 0;
    double frame_rate = 0.0;
    std::vector<std::pair<double, flags::key_marker_type>> markers;
    // Entry i animates hierarchy node i.
    std::vector<animation_node> nodes;
};

} // namespace tolm::content::assets
