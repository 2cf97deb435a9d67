/*
 * Checks bytecode storage from the bottom up: positioned reads and writes on the buffer and the
 * logical size that bounds them, then the streams that lay numbers and value images over those
 * calls, and last the table that keeps one number per message. Stream tests often go around the
 * read stream and fetch raw bytes from the buffer, so that a layout mistake made alike in writing
 * and reading still shows. Each test builds its own buffer or table, so they can run in any order.
 */
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/exception.hpp"
#include "cog/vm/jump_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace tolm::cog::vm;
using tolm::cog::message_id;

TEST(code_buffer, grows_its_logical_size_to_the_highest_byte_written) {
    code_buffer buffer;
    EXPECT_EQ(buffer.size(), 0u);

    std::uint8_t const one = 13;
    buffer.write(0, &one, 1);
    EXPECT_EQ(buffer.size(), 1u);

    std::uint8_t const four[4] = {1, 2, 3, 4};
    // Bytes 1 to 199 are skipped on purpose. The size becomes the end of the write, 200 + 4 = 204,
    // not the count of bytes written so far.
    buffer.write(200, four, 4);
    EXPECT_EQ(buffer.size(), 204u);

    // The gap reads back as zeros, the bytes as written.
    std::array<std::uint8_t, 204> all{};
    buffer.read(all.data(), 0, 204);
    EXPECT_EQ(all[0], 13);
    for (std::size_t i = 1; i < 200; ++i) {
        ASSERT_EQ(all[i], 0) << i;
    }
    EXPECT_EQ(all[203], 4);

    // A write below the size leaves the size alone.
    buffer.write(10, four, 4);
    EXPECT_EQ(buffer.size(), 204u);
}

TEST(code_buffer, reads_only_below_the_logical_size) {
    code_buffer buffer;
    std::uint8_t const bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    buffer.write(0, bytes, 8);

    std::uint8_t out[4];
    // With a size of 8 this read covers bytes 4 to 7 and ends exactly at the limit. Starting one
    // later, as below, it would need byte 8.
    EXPECT_NO_THROW(buffer.read(out, buffer.size() - 4, 4));
    EXPECT_EQ(out[3], 8);
    EXPECT_THROW(buffer.read(out, buffer.size() - 3, 4), code_buffer_overflow_exception);
    // Storage beyond the logical size exists (128 bytes) but is not readable.
    EXPECT_THROW(buffer.read(out, 100, 1), code_buffer_overflow_exception);
    // A position near the end of the address range does not wrap around.
    EXPECT_THROW(buffer.read(out, std::numeric_limits<std::uint32_t>::max(), 4),
                 code_buffer_overflow_exception);
    // An empty read may start at the size itself, because its end, 8 + 0, does not pass 8.
    EXPECT_NO_THROW(buffer.read(out, 8, 0));
}

TEST(code_buffer, refuses_a_write_beyond_32_bit_addresses) {
    code_buffer buffer;
    std::uint8_t const bytes[4] = {};
    // Four bytes from 4294967293 would end at 4294967297, which wraps to 1 in 32 bits, so a check
    // on the wrapped sum would let it through. The refused write must also leave the size at 0.
    EXPECT_THROW(buffer.write(std::numeric_limits<std::uint32_t>::max() - 2, bytes, 4),
                 code_buffer_overflow_exception);
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(code_buffer, overflow_exception_is_a_machine_exception_with_its_text) {
    code_buffer const buffer;
    std::uint8_t out;
    try {
        buffer.read(&out, 0, 1);
        // Leaves the test as failed when nothing is thrown; without it a missing exception would
        // pass unnoticed.
        FAIL();
    } catch (virtual_machine_exception const& e) {
        EXPECT_STREQ(e.what(), "code buffer overflow");
    }
}

TEST(code_buffer_streams, write_numbers_little_endian_and_read_them_back) {
    code_buffer buffer;
    code_buffer_write_stream out(buffer);
    out.write_u8(7);
    out.write_u32(0x12345678u);
    EXPECT_EQ(out.tell(), 5u);

    std::uint8_t bytes[5];
    buffer.read(bytes, 0, 5);
    EXPECT_EQ(bytes[0], 7);
    // The number starts right after the single byte, with no padding, and its lowest byte comes
    // first.
    EXPECT_EQ(bytes[1], 0x78);
    EXPECT_EQ(bytes[4], 0x12);

    code_buffer_read_stream in(buffer);
    EXPECT_EQ(in.read_u8(), 7);
    EXPECT_EQ(in.read_u32(), 0x12345678u);
    EXPECT_EQ(in.tell(), 5u);
    EXPECT_THROW(in.read_u8(), code_buffer_overflow_exception);
}

TEST(code_buffer_streams, value_images_are_16_bytes_of_kind_and_payload) {
    struct image_case {
        value v;
        std::array<std::uint8_t, 16> bytes;
    };
    // Elements left out of an array are zero, so each case also demands zeros in the unused
    // payload. For -2 that is kind 1 in four bytes, then fe ff ff ff, then eight zeros.
    image_case const cases[] = {
        {value(), {0}},
        {value(-2), {1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff}},
        {value(0.5f), {2, 0, 0, 0, 0, 0, 0, 0x3f}},
        {value(true), {3, 0, 0, 0, 1}},
        {value(tolm::math::vector<3u, float>(0.5f, 0.0f, -0.0f)),
         {5, 0, 0, 0, 0, 0, 0, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (auto const& c : cases) {
        code_buffer buffer;
        code_buffer_write_stream(buffer).write_value(c.v);
        ASSERT_EQ(buffer.size(), value_image_size);
        std::array<std::uint8_t, 16> bytes;
        buffer.read(bytes.data(), 0, 16);
        EXPECT_EQ(bytes, c.bytes) << static_cast<int>(c.v.get_type());

        value const back = code_buffer_read_stream(buffer).read_value();
        EXPECT_EQ(back.get_type(), c.v.get_type());
    }
}

TEST(code_buffer_streams, a_string_image_carries_the_reference_not_the_characters) {
    // Static because the image holds only the address, which must stay valid for as long as the
    // value is used.
    static char const text[] = "door";
    code_buffer buffer;
    code_buffer_write_stream(buffer).write_value(value(text));
    std::array<std::uint8_t, 16> bytes;
    buffer.read(bytes.data(), 0, 16);
    EXPECT_EQ(bytes[0], 4);
    char const* stored = nullptr;
    // Offset 4 need not be aligned for a pointer, so the bytes are copied out instead of being
    // read through a cast.
    std::memcpy(&stored, bytes.data() + 4, sizeof stored);
    EXPECT_EQ(stored, text);

    value const back = code_buffer_read_stream(buffer).read_value();
    EXPECT_EQ(static_cast<char const*>(back), text);
}

TEST(code_buffer_streams, float_payloads_keep_every_bit) {
    for (float const f : {-0.0f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min(), std::nanf("")}) {
        code_buffer buffer;
        code_buffer_write_stream(buffer).write_value(value(f));
        float const back = static_cast<float>(code_buffer_read_stream(buffer).read_value());
        // Bits are compared because float equality would reject NaN against itself and accept 0.0
        // for -0.0.
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, &f, 4);
        std::memcpy(&b, &back, 4);
        EXPECT_EQ(a, b);
    }
}

TEST(jump_table, starts_at_zero_and_checks_message_numbers_against_its_size) {
    jump_table table;
    EXPECT_EQ(table.get(message_id::startup), 0u);
    table.set(message_id::trigger, 77);
    EXPECT_EQ(table.get(message_id::trigger), 77u);
    // 63 is the last number accepted and 64 the first refused, for get and set alike.
    table.set(static_cast<message_id>(63), 5);
    EXPECT_EQ(table.get(static_cast<message_id>(63)), 5u);

    EXPECT_THROW(table.get(static_cast<message_id>(64)), jump_table_index_exception);
    EXPECT_THROW(table.set(static_cast<message_id>(255), 1), virtual_machine_exception);
}
