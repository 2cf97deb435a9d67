/*
 * Pins down the message names a compiler starts with and the numbers they stand for. The names
 * live in two tables, one of integer constants and one of message ids, and both must agree.
 */
#include "compile_fixture.hpp"

#include "cog/compiler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using tolm::cog::compiler;
using tolm::cog::message_id;

// There are 42 names but 41 numbers, 0 to 40, because "activate" and "activated" share 1.
TEST(message_table, holds_the_42_names_with_their_numbers_in_both_tables) {
    std::vector<std::pair<std::string, int>> const expected = {
        {"global0", 0},     {"activate", 1},   {"activated", 1},    {"removed", 2},   {"startup", 3},
        {"timer", 4},       {"blocked", 5},    {"entered", 6},      {"exited", 7},    {"crossed", 8},
        {"sighted", 9},     {"damaged", 10},   {"arrived", 11},     {"killed", 12},   {"pulse", 13},
        {"touched", 14},    {"created", 15},   {"loading", 16},     {"selected", 17}, {"deselected", 18},
        {"autoselect", 19}, {"changed", 20},   {"deactivated", 21}, {"shutdown", 22}, {"respawn", 23},
        {"aievent", 24},    {"skill", 25},     {"taken", 26},       {"user0", 27},    {"user1", 28},
        {"user2", 29},      {"user3", 30},     {"user4", 31},       {"user5", 32},    {"user6", 33},
        {"user7", 34},      {"newplayer", 35}, {"fire", 36},        {"join", 37},     {"leave", 38},
        {"splash", 39},     {"trigger", 40}};
    compiler const c(tolm::cog::testing::test_verbs());
    // Equal sizes together with the lookups below rule out both missing and extra names.
    ASSERT_EQ(c.get_constants().size(), 42u);
    ASSERT_EQ(c.get_message_ids().size(), 42u);
    for (auto const& [name, number] : expected) {
        // Stops the test before at() is called with a missing name.
        ASSERT_TRUE(c.get_constants().contains(name)) << name;
        auto const& constant = c.get_constants().at(name);
        EXPECT_EQ(constant.get_type(), tolm::cog::vm::type::integer) << name;
        EXPECT_EQ(static_cast<int>(constant), number) << name;
        EXPECT_EQ(static_cast<int>(c.get_message_ids().at(name)), number) << name;
    }
}

TEST(message_table, names_are_lower_case_only) {
    compiler const c(tolm::cog::testing::test_verbs());
    // A lookup with a capital letter finds nothing, so other spellings have to be lowered before
    // they get here. The user messages end at user7.
    EXPECT_FALSE(c.get_constants().contains("Startup"));
    EXPECT_FALSE(c.get_message_ids().contains("user8"));
}

TEST(message_table, a_copied_compiler_keeps_the_tables) {
    compiler const c(tolm::cog::testing::test_verbs());
    compiler const copy = c;
    EXPECT_EQ(copy.get_message_ids().at("trigger"), message_id::trigger);
}
