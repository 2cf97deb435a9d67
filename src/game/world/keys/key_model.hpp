#pragma once

#include "base/utility/flag_set.hpp"
#include "base/utility/pool.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/flags/key_flag.hpp"

#include <array>
#include <cstdint>
#include <vector>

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
//
// A key id is its slot in `keys` with the slot's generation above it: each
// key that ends raises its slot's generation, so an id kept past its key's
// end (by a script, or as a puppet's walk key) names nothing, even once the
// slot plays a newer key. The first key of a slot has the slot number as its
// id. A mix id is its slot in `mixes`; mixes end only with their things.
struct key_model {
    static constexpr int slot_bits = 16;
    // Keys that may play at once; a key id's slot part.
    static constexpr int max_keys = 1 << slot_bits;
    // Generations wrap within 15 bits, so every key id is positive.
    static constexpr std::uint16_t generation_mask = 0x7FFF;

    // The key of a live id, or null for an id that names no playing key.
    key_state* find_key(int id) {
        if (id < 0) {
            return nullptr;
        }
        int const slot = id & (max_keys - 1);
        auto* const element = keys.try_get_pool_object(slot);
        if (element == nullptr || static_cast<std::size_t>(slot) >= generations.size() ||
            generations[static_cast<std::size_t>(slot)] != (id >> slot_bits)) {
            return nullptr;
        }
        return &element->get_value();
    }

    // The mix of an id in use, or null.
    key_mix* find_mix(int id) {
        auto* const element = mixes.try_get_pool_object(id);
        return element == nullptr ? nullptr : &element->get_value();
    }

    // The id of the key playing in a slot.
    int get_key_id(int slot) const {
        return (int(generations[static_cast<std::size_t>(slot)]) << slot_bits) | slot;
    }

    utility::pool<key_mix, 128> mixes;
    utility::pool<key_state, 128> keys;
    std::uint32_t next_serial = 0;
    // Per key slot ever used, in slot order.
    std::vector<std::uint16_t> generations;
    // Keys playing.
    int key_count = 0;
};

} // namespace tolm::game::world::keys
