/*
 * Checks a set of flags kept as the bits of one integer, and the hasher that lets an enumeration
 * key an unordered map. Sets are built from integers, single flags and lists, and their raw bits
 * are read back to pin the result. Membership means an overlap of bits, which matters for flags
 * wider than one bit.
 */
#include "base/utility/enum_hasher.hpp"
#include "base/utility/flag_set.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_map>

using tolm::utility::flag_set;

namespace {

// The base type must be unsigned and 32 bits wide, since high is the top bit. low_nibble covers
// one, two and four plus the unnamed bit 0x8.
enum class sample_flag : std::uint32_t {
    one = 0x1,
    two = 0x2,
    four = 0x4,
    high = 0x80000000,
    low_nibble = 0xF,
};

TEST(flag_set, built_from_zero_contains_no_flag) {
    flag_set<sample_flag> const empty(0U);
    EXPECT_EQ(empty.get_bits(), 0U);
    for (auto f : {sample_flag::one, sample_flag::two, sample_flag::high, sample_flag::low_nibble}) {
        EXPECT_FALSE(empty.contains(f));
    }
    EXPECT_EQ(flag_set<sample_flag>(), empty);
}

TEST(flag_set, keeps_the_integer_bits_unchanged) {
    flag_set<sample_flag> const set(0x80000005U);
    EXPECT_EQ(set.get_bits(), 0x80000005U);
    EXPECT_TRUE(set.contains(sample_flag::one));
    EXPECT_FALSE(set.contains(sample_flag::two));
    EXPECT_TRUE(set.contains(sample_flag::four));
    EXPECT_TRUE(set.contains(sample_flag::high));
    EXPECT_EQ((flag_set<sample_flag>{sample_flag::one, sample_flag::four, sample_flag::high}), set);
}

TEST(flag_set, a_flag_is_in_the_set_when_they_share_a_bit) {
    flag_set<sample_flag> const set(0x20U);
    EXPECT_FALSE(set.contains(sample_flag::low_nibble));
    // One shared bit is enough: 0x8 & 0xF is 0x8 although three bits of the flag are missing,
    // while 0x20 & 0xF above is 0.
    EXPECT_TRUE(flag_set<sample_flag>(0x8U).contains(sample_flag::low_nibble));
    EXPECT_TRUE(set.contains(flag_set<sample_flag>(0xF0U)));
}

TEST(flag_set, adds_and_removes_bits) {
    flag_set<sample_flag> set(sample_flag::one);
    set.add(flag_set<sample_flag>{sample_flag::two, sample_flag::high});
    EXPECT_EQ(set.get_bits(), 0x80000003U);
    set.remove(sample_flag::four); // not in the set
    EXPECT_EQ(set.get_bits(), 0x80000003U);
    // The whole mask is cleared, whether its bits are set or not: 0x80000003 without 0xF leaves
    // 0x80000000.
    set.remove(sample_flag::low_nibble);
    EXPECT_EQ(set.get_bits(), 0x80000000U);
    set.add(sample_flag::high);
    EXPECT_EQ(set.get_bits(), 0x80000000U);
}

TEST(enum_hasher, keys_unordered_maps_by_an_enumeration) {
    std::unordered_map<sample_flag, int, tolm::utility::enum_hasher> map{{sample_flag::one, 1},
                                                                         {sample_flag::high, 2}};
    EXPECT_EQ(map.at(sample_flag::high), 2);
    EXPECT_EQ(tolm::utility::enum_hasher()(sample_flag::two), std::hash<std::uint32_t>()(2U));
}

} // namespace
