/*
 * Pins the enumerator values that data files and scripts rely on, and checks the bit arithmetic of
 * flag_set. The static_asserts do their work while compiling, so a changed number stops the build
 * before a test can run. The one run-time test builds sets from a raw number, from a list and from
 * a single flag, then compares the raw bits.
 */
#include "base/utility/flag_set.hpp"
#include "game/content/flags/key_marker_type.hpp"
#include "game/content/flags/puppet_submode_type.hpp"
#include "game/content/flags/sound_flag.hpp"
#include "game/content/flags/sound_subclass_type.hpp"
#include "game/content/flags/standing_material_type.hpp"
#include "game/content/flags/surface_flag.hpp"
#include "game/content/flags/thing_flag.hpp"
#include "game/content/flags/thing_type.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

using namespace tolm::flags;

// The numbers are those of the data files and scripts, held in 32 bits.
static_assert(sizeof(thing_type) == 4 && sizeof(sound_flag) == 4 && sizeof(sound_subclass_type) == 4);
static_assert(static_cast<int>(thing_type::actor) == 2 && static_cast<int>(thing_type::particle) == 11);
static_assert(static_cast<int>(puppet_submode_type::land) == 26 &&
              static_cast<int>(puppet_submode_type::magic2) == 35 &&
              static_cast<int>(puppet_submode_type::windup) == 38 &&
              static_cast<int>(puppet_submode_type::drawsaber) == 42);
// Values are pinned at intervals. Where enumerators count up implicitly, one inserted between jump
// and landhard would turn 40 into 41 and fail here.
static_assert(static_cast<int>(sound_subclass_type::create) == 1 &&
              static_cast<int>(sound_subclass_type::lwalkhard) == 6 &&
              static_cast<int>(sound_subclass_type::jump) == 36 &&
              static_cast<int>(sound_subclass_type::landhard) == 40 &&
              static_cast<int>(sound_subclass_type::corpsehit) == 55 &&
              static_cast<int>(sound_subclass_type::hurtimpact) == 56 &&
              static_cast<int>(sound_subclass_type::death1) == 63 &&
              static_cast<int>(sound_subclass_type::fire1) == 71 &&
              static_cast<int>(sound_subclass_type::reserved8) == 95);
static_assert(static_cast<int>(standing_material_type::deep_water) == 6);
static_assert(static_cast<int>(key_marker_type::corpse_hit) == 10);

TEST(flags_test, flag_sets_keep_every_bit_of_the_data) {
    // Unnamed bits pass through unchanged, the top bit included.
    tolm::utility::flag_set<thing_flag> flags(0xFFFFFFFFU);
    // Removal clears just the flag's own bit: 0xFFFFFFFF without 0x00400000 is 0xFFBFFFFF.
    flags.remove(thing_flag::metal);
    EXPECT_EQ(flags.get_bits(), 0xFFBFFFFFU);
    EXPECT_FALSE(flags.contains(thing_flag::metal));
    EXPECT_TRUE(flags.contains(thing_flag::earth));

    // A list is joined by or, so two single-bit flags give 0x40000 | 0x1 = 0x40001.
    tolm::utility::flag_set<surface_flag> const surface{surface_flag::floor, surface_flag::puddle};
    EXPECT_EQ(surface.get_bits(), 0x40001U);
    EXPECT_EQ(tolm::utility::flag_set<sound_flag>(sound_flag::follow_thing).get_bits(), 0x80U);
}
