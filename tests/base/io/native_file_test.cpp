/*
 * Checks files on the real disk, opened directly or through a file system object rooted at a
 * folder. Every test works in its own temporary folder, which the fixture fills with a ten-byte
 * file and deletes afterwards. Failures to open, create and read are told apart by exception type.
 */
#include "base/io/exception.hpp"
#include "base/io/file_input_stream.hpp"
#include "base/io/native_file.hpp"
#include "base/io/native_file_system.hpp"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace fs = boost::filesystem;

namespace {

// A temporary folder removed with the fixture.
class native_file_test : public ::testing::Test {
protected:
    void SetUp() override {
        // The percent signs are replaced by random hexadecimal digits, so runs at the same time do
        // not share a folder.
        root = fs::temp_directory_path() / fs::unique_path("tolm-native-%%%%-%%%%");
        fs::create_directories(root);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(root / "ten.bin", std::ios::binary) << "0123456789";
    }

    // Files opened in a test body are locals and already closed here; Windows would refuse to
    // delete them while open.
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

} // namespace

TEST_F(native_file_test, missing_file_is_an_open_failure) {
    EXPECT_THROW(tolm::io::make_native_read_only_file(root / "missing.bin"), tolm::io::file_open_exception);
    tolm::io::native_file_system files(root);
    EXPECT_THROW(files.open("missing.bin"), tolm::io::file_open_exception);
}

TEST_F(native_file_test, a_file_beyond_32_bit_positions_is_an_open_failure) {
    // Sparse: no space is taken by the hole.
    fs::path const huge = root / "huge.gob";
    std::ofstream(huge, std::ios::binary).put('x');
    // 2 to the 32nd bytes is one more than a 32-bit size can express. One byte less, tried below,
    // is the largest file that opens, and its size is 0xFFFFFFFF.
    fs::resize_file(huge, std::uint64_t{1} << 32);
    EXPECT_THROW(tolm::io::make_native_read_only_file(huge), tolm::io::file_open_exception);

    fs::resize_file(huge, (std::uint64_t{1} << 32) - 1);
    EXPECT_EQ(tolm::io::make_native_read_only_file(huge)->size(), 0xFFFFFFFFU);
}

TEST_F(native_file_test, end_is_seen_only_after_a_short_read) {
    tolm::io::native_file_system files(root);
    auto file = files.open("ten.bin");
    char buffer[10];
    file->read(buffer, 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // Reading exactly up to the last byte does not set the end flag; a read has to come up short
    // first. memory_file differs: it reports the end as soon as the position reaches the size.
    EXPECT_FALSE(file->at_end());
    EXPECT_THROW(file->read(buffer, 1), tolm::io::file_read_exception);
    EXPECT_TRUE(file->at_end());
}

TEST_F(native_file_test, size_keeps_the_position) {
    auto file = tolm::io::make_native_read_only_file(root / "ten.bin");
    // Starts from 3 rather than 0, so a size() that moved the position and did not restore it
    // would be noticed.
    file->seek(3);
    EXPECT_EQ(file->size(), 10U);
    EXPECT_EQ(file->position(), 3U);
    file->set_position(8);
    char buffer[2];
    file->read(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
}

TEST_F(native_file_test, written_file_reads_back_through_a_stream) {
    {
        // The inner scope destroys the file object, so the data is written out and the file closed
        // before it is opened for reading.
        auto out = tolm::io::make_native_file(root / "out.bin");
        out->write("hello", 5);
    }
    auto in = tolm::io::make_native_read_only_file(root / "out.bin");
    // The stream reads through the file object, so in has to outlive it. Its end state follows the
    // file's: true only after the failed read.
    tolm::io::file_input_stream<tolm::io::read_only_file> stream(*in);
    char buffer[5];
    stream.read(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_THROW(stream.read(buffer, 1), tolm::io::file_read_exception);
    EXPECT_TRUE(stream.at_end());
}

TEST_F(native_file_test, creating_in_a_missing_folder_fails) {
    // Parent folders are not created on demand. The exception differs from the one for a file that
    // cannot be opened.
    EXPECT_THROW(tolm::io::make_native_file(root / "no" / "such" / "out.bin"),
                 tolm::io::file_create_exception);
}
