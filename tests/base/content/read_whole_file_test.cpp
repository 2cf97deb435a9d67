/*
 * Checks that read_whole_file returns what lies between the file's current position and its end,
 * and that a failed read reaches the caller as an exception instead of a short or padded result.
 */
#include "base/content/read_whole_file.hpp"
#include "base/io/exception.hpp"
#include "base/io/memory_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file that claims far more bytes than it serves.
class lying_file : public tolm::io::read_only_file {
public:
    void read(void*, unsigned int size) override {
        if (size > 0) {
            // The claimed 4294967295 bytes cannot be delivered, since a read of one byte or more
            // ends here.
            throw tolm::io::file_read_exception();
        }
    }
    void seek(int) override {}
    void set_position(unsigned int) override {}
    unsigned int position() override { return 0; }
    unsigned int size() override { return 0xFFFFFFFFu; }
    bool at_end() override { return false; }
};

TEST(read_whole_file, reads_from_the_position_to_the_end) {
    tolm::io::memory_file file;
    file.write("abcdef", 6);
    // Skips "ab", so four of the six bytes remain to be read.
    file.set_position(2);

    std::vector<char> const bytes = tolm::content::read_whole_file(file);

    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "cdef");
}

TEST(read_whole_file, a_file_shorter_than_it_claims_fails_its_read) {
    lying_file file;
    EXPECT_THROW(tolm::content::read_whole_file(file), tolm::io::file_read_exception);
}

} // namespace
