#pragma once

#include <cstdint>

namespace tolm::flags {

// The kind of a marker in a keyframe animation, as the file gives it. The
// named markers make a sound; every other value only reaches the event bus.
enum class key_marker_type : std::int32_t {
    left_walk_step = 1,
    right_walk_step = 2,
    left_run_step = 8,
    right_run_step = 9,
    corpse_hit = 10,
};

} // namespace tolm::flags
