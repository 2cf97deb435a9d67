/*
 * Text sources are read one character at a time until get_next returns a zero character, whether
 * they were made from a file or from a string.
 */
#include "base/io/memory_file.hpp"
#include "base/text/source.hpp"

#include <gtest/gtest.h>

#include <string>

using tolm::text::source;

namespace {

// Consumes the source, including the terminating zero, so a second call does not start over.
std::string drain(source& src) {
    std::string text;
    for (char c = src.get_next(); c != '\0'; c = src.get_next()) {
        text.push_back(c);
    }
    return text;
}

} // namespace

TEST(source, reads_a_file_from_its_current_position) {
    tolm::io::memory_file file;
    file.write("skip:text", 9);
    file.set_position(5);
    source src("name.txt", file);
    EXPECT_EQ(src.filename, "name.txt");
    EXPECT_EQ(drain(src), "text");
    EXPECT_EQ(src.get_next(), '\0');

    tolm::io::memory_file at_end;
    at_end.write("abc", 3);
    // Writing left the position at the end, so nothing remains to be read.
    source empty("e.txt", at_end);
    EXPECT_EQ(empty.get_next(), '\0');
}

TEST(source, a_zero_byte_ends_the_text) {
    // The explicit length keeps the embedded zero in the string; a plain literal would stop at it.
    source src(std::string("ab\0cd", 5));
    EXPECT_EQ(src.filename, "internal buffer");
    EXPECT_EQ(drain(src), "ab");
}
