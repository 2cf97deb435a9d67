/*
 * Checks position, bounds and growth of the in-memory file. Reads and writes move one shared
 * position, which may stand anywhere from 0 up to and including the size. A refused seek or read
 * leaves that position where it was.
 */
#include "base/io/exception.hpp"
#include "base/io/memory_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

using tolm::io::memory_file;

namespace {

// Rewinds after writing, so each test starts at position 0 with the content ahead of it.
memory_file make_file(std::string const& bytes) {
    memory_file file;
    file.write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    file.set_position(0);
    return file;
}

} // namespace

TEST(memory_file, seeks_within_the_content_only) {
    memory_file file = make_file("abcd");
    file.set_position(2);
    // 2 - 3 would be -1, before the start. The check on the next line shows the position is still
    // 2.
    EXPECT_THROW(file.seek(-3), tolm::io::file_seek_exception);
    EXPECT_EQ(file.position(), 2U);
    file.seek(2);
    // Position 4 equals the size and is allowed; it is the end. One further is refused by both
    // seek and set_position.
    EXPECT_EQ(file.position(), 4U);
    EXPECT_TRUE(file.at_end());
    EXPECT_THROW(file.seek(1), tolm::io::file_seek_exception);
    EXPECT_THROW(file.set_position(5), tolm::io::file_seek_exception);
    file.seek(-4);
    EXPECT_EQ(file.position(), 0U);
}

TEST(memory_file, read_past_the_end_copies_nothing) {
    memory_file file = make_file("abcd");
    file.set_position(4);
    char c = 'x';
    EXPECT_THROW(file.read(&c, 1), tolm::io::file_read_exception);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(file.position(), 4U);
}

TEST(memory_file, huge_read_sizes_do_not_wrap) {
    memory_file file = make_file("abcd");
    file.set_position(1);
    char buffer[4] = {};
    // From position 1, adding UINT_MAX in 32 bits wraps round to 0, which would look like a
    // position inside the file. The bounds check has to survive that sum.
    EXPECT_THROW(file.read(buffer, UINT_MAX), tolm::io::file_read_exception);
    EXPECT_THROW(file.seek(INT_MAX), tolm::io::file_seek_exception);
    EXPECT_THROW(file.seek(INT_MIN), tolm::io::file_seek_exception);
    // Succeeds only if the three refused calls left the position at 1.
    file.read(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "bcd");
}

TEST(memory_file, write_overwrites_then_appends) {
    memory_file file = make_file("ab");
    file.set_position(1);
    // Replaces the b and extends the file: the size becomes 1 + 3 = 4, not 2 + 3.
    file.write("xyz", 3);
    EXPECT_EQ(file.size(), 4U);
    EXPECT_EQ(file.position(), 4U);
    file.set_position(0);
    std::array<char, 4> bytes{};
    file.read(bytes.data(), 4);
    EXPECT_EQ(std::string(bytes.data(), 4), "axyz");
    file.write("", 0);
    EXPECT_EQ(file.size(), 4U);
}
