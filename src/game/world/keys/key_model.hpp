#pragma once

#include "base/utility/flag_set.hpp"
#include "base/utility/pool.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/flags/key_flag.hpp"

#include <array>
#include <cstdint>

namespace tolm::game::world::keys {

// One playing key.
struct key_state {
    std::int32_t mix = 0;
    content::assets::animation const* animation = nullptr;
    double time = 0.0;
    double frame = 0.0;
    double speed = 1.0;
    utility::flag_set<flags::key_flag> flags;
    float stop_timer = 0.0f;
    std::uint32_t serial = 0;
    // For track 0, 1 and 2.
    std::array<std::int32_t, 3> priority{};
};

// What one track of a mix shows, and the animation it fades out.
struct key_mix_track {
    content::assets::animation const* previous_animation = nullptr;
    double previous_frame = 0.0;
    double blend = 0.0;
    content::assets::animation const* animation = nullptr;
    double frame = 0.0;
    std::int32_t priority = 0;
    std::uint32_t serial = 0;
};

// The keys that pose one thing's model, mixed into three tracks.
struct key_mix {
    std::int32_t thing = 0;
    std::array<key_mix_track, 3> tracks{};
};

// The key mixes and playing keys of a level.
struct key_model {
    utility::pool<key_mix, 128> mixes;
    utility::pool<key_state, 128> keys;
    std::uint32_t next_serial = 0;
};

} // namespace tolm::game::world::keys
