/*
 * Tests entity_id as a thin wrapper around an int: conversion both ways, comparison, hashing and
 * its four-byte stream form. Writing and reading are checked against the same fixed bytes, so a
 * matching error in both directions cannot pass.
 */
#include "base/io/exception.hpp"
#include "base/utility/entity_id.hpp"
#include "support/memory_binary_stream.hpp"

#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

using tolm::utility::entity_id;

namespace {

TEST(entity_id, names_no_entity_by_default_and_converts_to_and_from_int) {
    EXPECT_EQ(int(entity_id()), -1);
    entity_id const id = 42;
    int const n = id;
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(id == 42);
    EXPECT_TRUE(entity_id(-1) < id);
}

TEST(entity_id, is_written_and_read_as_four_little_endian_bytes) {
    struct case_t {
        int id;
        std::vector<unsigned char> bytes;
    };
    // The least significant byte comes first, so 0x01020304 becomes 04 03 02 01. The lowest int is
    // written as a subtraction because 2147483648 does not fit in an int.
    for (auto const& c : {case_t{0x01020304, {0x04, 0x03, 0x02, 0x01}}, case_t{-1, {0xff, 0xff, 0xff, 0xff}},
                          case_t{0, {0, 0, 0, 0}}, case_t{-2147483647 - 1, {0, 0, 0, 0x80}}}) {
        tolm::test::memory_binary_output_stream out;
        entity_id(c.id).serialize(out);
        EXPECT_EQ(out.bytes, c.bytes) << c.id;

        tolm::test::memory_binary_input_stream in(c.bytes);
        entity_id const read(tolm::io::deserialization_constructor, in);
        EXPECT_EQ(int(read), c.id);
        EXPECT_EQ(in.remaining(), 0U);
    }
}

TEST(entity_id, reading_a_short_stream_fails_with_the_stream_exception) {
    tolm::test::memory_binary_input_stream in({1, 2, 3});
    EXPECT_THROW(entity_id(tolm::io::deserialization_constructor, in), tolm::io::file_read_exception);
}

TEST(entity_id, keys_hash_maps) {
    std::unordered_map<entity_id, int> map;
    map[entity_id(3)] = 1;
    // The int converts to an equal key, so this overwrites the first entry.
    map[3] = 2;
    EXPECT_EQ(map.size(), 1U);
    EXPECT_EQ(map.at(3), 2);
}

} // namespace
