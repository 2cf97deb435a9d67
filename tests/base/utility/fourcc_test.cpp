/*
 * Checks a four-character code through the bytes it writes, the characters it gives by index and
 * the codes it reads from a stream. Memory streams stand at both ends, so the tests see the exact
 * byte order, the padding and how much input was taken.
 */
#include "base/exception.hpp"
#include "base/io/exception.hpp"
#include "base/utility/fourcc.hpp"
#include "support/memory_binary_stream.hpp"

#include <gtest/gtest.h>

#include <vector>

using tolm::utility::fourcc;

namespace {

std::vector<unsigned char> bytes_of(fourcc const& code) {
    tolm::test::memory_binary_output_stream out;
    code.serialize(out);
    return out.bytes;
}

TEST(fourcc, keeps_up_to_four_characters_in_order_and_pads_with_zero) {
    EXPECT_EQ(bytes_of(fourcc("BECS")), (std::vector<unsigned char>{'B', 'E', 'C', 'S'}));
    EXPECT_EQ(bytes_of(fourcc("BM ")), (std::vector<unsigned char>{'B', 'M', ' ', 0}));
    EXPECT_EQ(bytes_of(fourcc("")), (std::vector<unsigned char>{0, 0, 0, 0}));
    EXPECT_EQ(fourcc("MAT")[3], '\0');
}

TEST(fourcc, refuses_a_text_of_more_than_four_characters) {
    EXPECT_THROW(fourcc("BECS1"), tolm::exception);
    EXPECT_THROW(fourcc("a much longer text"), tolm::exception);
}

TEST(fourcc, reads_four_bytes_in_order) {
    // The fifth byte must stay unread, so the remaining count below is 1.
    tolm::test::memory_binary_input_stream in({'C', 'M', 'P', ' ', 'x'});
    fourcc const code(tolm::io::deserialization_constructor, in);
    EXPECT_EQ(code, fourcc("CMP "));
    // The code's last byte is a space here and the zero padding there, so the two differ.
    EXPECT_NE(code, fourcc("CMP"));
    EXPECT_EQ(in.remaining(), 1U);

    tolm::test::memory_binary_input_stream other({'S', 'F', 'N', 'T'});
    fourcc read;
    read.deserialize(other);
    EXPECT_EQ(read, fourcc("SFNT"));
}

TEST(fourcc, reading_a_short_stream_fails_with_the_stream_exception) {
    // Two bytes are too few: a short read throws and is not padded with zeros, as a short text is.
    tolm::test::memory_binary_input_stream in({'B', 'M'});
    EXPECT_THROW(fourcc(tolm::io::deserialization_constructor, in), tolm::io::file_read_exception);
}

} // namespace
