// Loads arbitrary bytes as a KEY animation and checks that a loaded key has a
// finite, non-negative length, and that playing it gives finite frames and
// node poses at any time, for any flags and for any node.
#include "asset_file_system.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/world/keys/key_frames.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using tolm::game::world::keys::node_pose;

void check_finite(node_pose const& pose) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (!std::isfinite(pose.orientation[i]) || !std::isfinite(pose.position[i])) {
            __builtin_trap();
        }
    }
}

void check_playback(tolm::content::assets::animation const& anim) {
    using tolm::game::world::keys::get_animation_pose;
    using tolm::game::world::keys::get_step_frame;
    using key_flags = tolm::utility::flag_set<tolm::flags::key_flag>;
    // Signed because the node loop starts at -1, which an unsigned comparison would turn into a
    // huge number.
    int const nodes = static_cast<int>(anim.nodes.size());
    for (double const seconds : {-1e30, -2.5, 0.0, 0.016, 1.0, 7.5, 1e6, 1e30}) {
        // Time in frames, neither wrapped nor clamped: 7.5 seconds at 15 frames a second gives
        // 112.5, even for an animation of 10 frames. get_step_frame must answer a finite frame for
        // it.
        double const reached = seconds * anim.frame_rate;
        for (unsigned const flags : {0u, 0x1u, 0x4u, 0x5u, 0x2u, 0x24u}) {
            double const frame = get_step_frame(key_flags(flags), reached, anim.frame_count);
            if (!std::isfinite(frame)) {
                __builtin_trap();
            }
            // Asks for node -1 and, up to 32 nodes, for the one past the end: 2 nodes give -1, 0,
            // 1, 2. The cap keeps an input to 34 nodes for each of the 48 pairs of time and flags.
            for (int node = -1; node <= std::min(nodes, 32); ++node) {
                check_finite(get_animation_pose(anim, node, frame));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::fuzz::asset_file_system files("3do/key/fuzz.key", data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    try {
        auto const& anim = manager.load<tolm::content::assets::animation>("fuzz.key");
        double const length = anim.frame_count / anim.frame_rate;
        // A NaN length compares false with 0.0, so isfinite has to catch it. A trap ends the
        // process instead of throwing, so the catch below cannot swallow it.
        if (!std::isfinite(length) || length < 0.0) {
            __builtin_trap();
        }
        check_playback(anim);
    } catch (tolm::exception const&) {
    }
    return 0;
}
