/*
 * Writes small GOB containers to a temporary folder, mounts them and checks how gob_container and
 * gob_file treat the directory, entry names, the episode entry, damaged data, and reads and seeks
 * inside one entry. The offsets used here rest on a 16-byte header followed by directory records
 * of 136 bytes, with the entries' data after them. Damage to the header or directory has to fail
 * the mount, while a record pointing outside the container may only fail once that entry is opened
 * or read.
 */
#include "base/io/exception.hpp"
#include "base/io/native_file.hpp"
#include "game/content/vfs/exception.hpp"
#include "game/content/vfs/gob/gob_container.hpp"
#include "game/content/vfs/gob/gob_file.hpp"
#include "writers/gob_writer.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <type_traits>

using tolm::content::vfs::container_file_corrupt_exception;
using tolm::content::vfs::vfs_exception;
using tolm::content::vfs::gob::gob_container;
using tolm::content::vfs::gob::gob_file;
using tolm::writers::gob_writer;

// Entries hold a reference to their container.
static_assert(!std::is_copy_constructible_v<gob_container>);
static_assert(!std::is_move_constructible_v<gob_container>);
static_assert(!std::is_copy_assignable_v<gob_container>);
static_assert(!std::is_move_assignable_v<gob_container>);

namespace {

class gob_container_test : public ::testing::Test {
protected:
    boost::filesystem::path write(std::string const& bytes) const { return folder.write("test.gob", bytes); }

    std::unique_ptr<gob_container> mount(std::string const& bytes) const {
        auto const path = write(bytes);
        // This handle ends with the call, so it serves the constructor only; entries opened later
        // have to reach the data through the path.
        tolm::io::native_file file(path);
        return std::make_unique<gob_container>(path, file);
    }

    tolm::test::temporary_folder folder;
};

} // namespace

TEST_F(gob_container_test, directory_lists_every_record_in_file_order) {
    auto const gob = mount(
        gob_writer().add("first.txt", "one").add("MAT\\DFLT.MAT", "").add("b\\c\\d.key", "four").build());

    ASSERT_EQ(gob->file_count(), 3U);
    EXPECT_EQ(gob->get_virtual_file(0).get_filename(), "first.txt");
    // Backslashes become "/"; the case is kept as stored.
    EXPECT_EQ(gob->get_virtual_file(1).get_filename(), "MAT/DFLT.MAT");
    EXPECT_EQ(gob->get_virtual_file(2).get_filename(), "b/c/d.key");
    EXPECT_FALSE(gob->is_episode());
    EXPECT_THROW(gob->get_episode(), vfs_exception);
    EXPECT_THROW(gob->get_virtual_file(3), vfs_exception);

    auto first = gob->get_virtual_file(0).open();
    EXPECT_EQ(tolm::test::read_rest(*first), "one");
    auto empty = gob->get_virtual_file(1).open();
    EXPECT_EQ(empty->size(), 0U);
    EXPECT_TRUE(empty->at_end());
    auto last = gob->get_virtual_file(2).open();
    EXPECT_EQ(tolm::test::read_rest(*last), "four");
}

TEST_F(gob_container_test, names_end_at_a_zero_byte_or_the_field_s_last_byte) {
    // The name field holds 128 bytes and the last one does not count as part of the name, so 128
    // letters come back as 127.
    std::string const long_name(128, 'n');
    // The explicit length 12 (5 + 1 + 6) carries the zero byte and the text behind it into the
    // record; a plain literal would stop at "short".
    auto const gob =
        mount(gob_writer().add(long_name, "x").add(std::string("short\0hidden", 12), "y").build());
    EXPECT_EQ(gob->get_virtual_file(0).get_filename().string(), std::string(127, 'n'));
    EXPECT_EQ(gob->get_virtual_file(1).get_filename().string(), "short");
}

TEST_F(gob_container_test, an_empty_directory_is_an_empty_container) {
    auto const gob = mount(gob_writer().build());
    EXPECT_EQ(gob->file_count(), 0U);
    EXPECT_FALSE(gob->is_episode());
    EXPECT_THROW(gob->get_virtual_file(0), vfs_exception);
}

TEST_F(gob_container_test, episode_entry_is_found_by_its_whole_name_in_any_case) {
    struct {
        std::vector<std::string> names;
        bool episode;
        unsigned int index;
    } const cases[] = {
        {{"a.txt", "episode.jk"}, true, 1},
        {{"EPISODE.JK", "a.txt"}, true, 0},
        {{"misc/episode.jk"}, false, 0},
        {{"episode.jkl", "xepisode.jk"}, false, 0},
        // The last qualifying entry is the episode file.
        {{"episode.jk", "a.txt", "Episode.Jk"}, true, 2},
    };
    for (auto const& c : cases) {
        gob_writer writer;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            writer.add(c.names[i], std::to_string(i));
        }
        auto const gob = mount(writer.build());
        EXPECT_EQ(gob->is_episode(), c.episode) << c.names.front();
        if (c.episode) {
            // The name comes back in its stored case, so the last case expects "Episode.Jk" from
            // index 2, not a folded name.
            EXPECT_EQ(gob->get_episode().get_filename(), c.names[c.index]);
        }
    }
}

TEST_F(gob_container_test, malformed_containers_are_refused) {
    std::string const good = gob_writer().add("a.txt", "abc").build();
    std::string bad_magic = good;
    bad_magic[3] = '!';

    // With one 3-byte entry the container has 16 + 136 + 3 = 155 bytes. A count of 2 needs a
    // directory up to 16 + 2 * 136 = 288, so it is refused at mounting, as is the largest 32-bit
    // count.
    struct {
        char const* what;
        std::string bytes;
    } const corrupt[] = {
        {"bad magic", bad_magic},
        {"lower-case magic", gob_writer().set_magic("gob ").add("a.txt", "abc").build()},
        {"directory past the end", gob_writer().add("a.txt", "abc").set_count(2).build()},
        {"count of 0xFFFFFFFF", gob_writer().add("a.txt", "abc").set_count(0xFFFFFFFFU).build()},
    };
    for (auto const& c : corrupt) {
        EXPECT_THROW(mount(c.bytes), container_file_corrupt_exception) << c.what;
    }

    // A file too short for the header fails in its own read.
    EXPECT_THROW(mount(good.substr(0, 10)), tolm::io::file_read_exception);
    // A record cut short is a directory past the end.
    EXPECT_THROW(mount(good.substr(0, 16 + 100)), container_file_corrupt_exception);
}

TEST_F(gob_container_test, an_entry_outside_the_file_fails_only_when_opened_or_read) {
    // Each bad record sits between two good entries, whose data follow the
    // directory: "<<<<" and ">>>>".
    struct {
        char const* what;
        // Counted from the start of the container. The directory ends at 16 + 3 * 136 = 424 and
        // the good data at 432, so the second case starts inside real data at 426 and asks for 100
        // bytes where 6 are left.
        std::uint32_t offset;
        std::uint32_t size;
        // False only where offset plus size leaves the 32-bit range: 0xFFFFFFF0 + 0x20 =
        // 0x100000010. An entry that is merely past the end still opens.
        bool opens;
    } const cases[] = {
        {"entry past the end", 100000, 4, true},
        {"entry running past the end", 16 + 3 * 136 + 2, 100, true},
        {"entry whose end passes 32-bit positions", 0xFFFFFFF0U, 0x20, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        auto const gob = mount(gob_writer()
                                   .add("before", "<<<<")
                                   .add_record("bad", c.offset, c.size)
                                   .add("after", ">>>>")
                                   .build());
        ASSERT_EQ(gob->file_count(), 3U);
        EXPECT_EQ(gob->get_virtual_file(1).get_filename(), "bad");
        auto before = gob->get_virtual_file(0).open();
        EXPECT_EQ(tolm::test::read_rest(*before), "<<<<");
        auto after = gob->get_virtual_file(2).open();
        EXPECT_EQ(tolm::test::read_rest(*after), ">>>>");

        if (!c.opens) {
            EXPECT_THROW(gob->get_virtual_file(1).open(), tolm::io::file_open_exception);
            continue;
        }
        auto bad = gob->get_virtual_file(1).open();
        EXPECT_EQ(bad->size(), c.size);
        std::string buffer(c.size, '\0');
        EXPECT_THROW(bad->read(buffer.data(), c.size), tolm::io::file_read_exception);
        // A failed read leaves the position where it was, even when some of the bytes exist, like
        // the 6 in the second case.
        EXPECT_EQ(bad->position(), 0U);
    }
}

TEST_F(gob_container_test, an_entry_may_end_exactly_at_the_end_of_the_file) {
    // The record points at 16 + 136 = 152, where the appended bytes begin. 152 + 4 equals the
    // file's length of 156, so a bounds check that refused equality would fail here.
    std::string const bytes = gob_writer().add_record("tail.bin", 16 + 136, 4).build() + "TAIL";
    auto const gob = mount(bytes);
    auto file = gob->get_virtual_file(0).open();
    EXPECT_EQ(tolm::test::read_rest(*file), "TAIL");
}

namespace {

// One entry of 10 bytes between two neighbours, so that a read past its ends
// would show their bytes.
class gob_file_test : public gob_container_test {
protected:
    void SetUp() override {
        gob = mount(gob_writer().add("before", "<<<<").add("ten", "0123456789").add("after", ">>>>").build());
        file = gob->get_virtual_file(1).open();
    }

    std::unique_ptr<gob_container> gob;
    // Declared after gob and so destroyed first, which keeps the container alive as long as the
    // open entry.
    std::unique_ptr<tolm::io::read_only_file> file;
};

} // namespace

TEST_F(gob_file_test, reads_stay_within_the_entry) {
    EXPECT_EQ(file->size(), 10U);
    EXPECT_EQ(file->position(), 0U);
    char buffer[11] = {};
    file->read(buffer, 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_TRUE(file->at_end());
    EXPECT_THROW(file->read(buffer, 1), tolm::io::file_read_exception);
    EXPECT_EQ(file->position(), 10U);

    file->set_position(4);
    // From 4, seven bytes would end at 11, one past the size. The position stays at 4, so the six
    // bytes left can still be read.
    EXPECT_THROW(file->read(buffer, 7), tolm::io::file_read_exception);
    EXPECT_EQ(file->position(), 4U);
    file->read(buffer, 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
}

// seek moves relative to the current position, set_position goes to an absolute one. Position 10,
// the size itself, is allowed and means the end; 11 and -1 are refused without moving.
TEST_F(gob_file_test, seeks_stop_at_both_ends) {
    EXPECT_THROW(file->seek(-1), tolm::io::file_seek_exception);
    EXPECT_EQ(file->position(), 0U);
    EXPECT_THROW(file->seek(11), tolm::io::file_seek_exception);
    EXPECT_EQ(file->position(), 0U);
    file->seek(10);
    EXPECT_EQ(file->position(), 10U);
    EXPECT_TRUE(file->at_end());
    file->seek(-3);
    EXPECT_EQ(file->position(), 7U);
    EXPECT_FALSE(file->at_end());

    EXPECT_THROW(file->set_position(11), tolm::io::file_seek_exception);
    EXPECT_EQ(file->position(), 7U);
    file->set_position(10);
    EXPECT_TRUE(file->at_end());
    file->set_position(0);
    char c = 0;
    file->read(&c, 1);
    EXPECT_EQ(c, '0');
}

TEST_F(gob_file_test, each_open_entry_reads_on_its_own) {
    auto second = gob->get_virtual_file(1).open();
    char a[3] = {};
    file->read(a, 3);
    char b[2] = {};
    second->read(b, 2);
    EXPECT_EQ(std::string(a, 3), "012");
    EXPECT_EQ(std::string(b, 2), "01");
    EXPECT_EQ(file->position(), 3U);
}

TEST_F(gob_file_test, a_container_cut_after_mounting_fails_the_read_and_keeps_the_position) {
    auto const path = folder.path / "test.gob";
    // Keep the header, the directory and the first 6 bytes of data: "<<<<01".
    boost::filesystem::resize_file(path, 16 + 3 * 136 + 6);
    // The entry starts at 428, after its neighbour's four bytes, and the file now ends at 430.
    // Opening does not notice, so the handle still covers 10 bytes of which 2 exist.
    auto cut = gob->get_virtual_file(1).open();
    char buffer[10];
    EXPECT_THROW(cut->read(buffer, 10), tolm::io::file_read_exception);
    EXPECT_EQ(cut->position(), 0U);
    cut->read(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "01");
}

TEST_F(gob_container_test, a_window_beyond_32_bit_positions_cannot_be_opened) {
    // This file exists, so the first failure below comes from the window's range. The second uses
    // the window 0, 0, which fits, so only the missing file can be the cause.
    auto const path = write(gob_writer().build());
    EXPECT_THROW(gob_file(path, 0xFFFFFFF0U, 0x20), tolm::io::file_open_exception);
    EXPECT_THROW(gob_file(folder.path / "missing.gob", 0, 0), tolm::io::file_open_exception);
}
