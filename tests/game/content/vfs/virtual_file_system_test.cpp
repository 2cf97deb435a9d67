/*
 * Writes GOB containers and loose files into a temporary data root, mounts them as a
 * virtual_file_system and checks which bytes come back for a requested name. The tests cover the
 * order in which sources are searched, how episodes are kept apart, how names are folded or
 * refused, and what reaches the report. Containers have to be written before mounting, since the
 * constructor reads them, while loose files are looked up when a name is opened. Setting
 * current_episode by hand is what brings an episode's entries into the search.
 */
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "game/content/vfs/virtual_file_system.hpp"
#include "writers/gob_writer.hpp"
#include "temporary_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace fs = boost::filesystem;
using tolm::content::vfs::virtual_file_system;
using tolm::diagnostics::error_level;
using tolm::diagnostics::stored_report;
using tolm::writers::gob_writer;

namespace {

// Short text that the parser accepts without complaint. The closing "end" matters: without it the
// parser reports an unexpected end of file, as the episode "Open" below shows, and tests that
// expect an empty report would fail.
std::string episode_text(std::string const& name) {
    return "\"" + name + "\"\nTYPE 1\nSEQ 1\n1: 1 1 LEVEL lvl.jkl 0 0 0 0\nend\n";
}

// A data root with the three folders, beside a file that no request may reach.
class virtual_file_system_test : public ::testing::Test {
protected:
    virtual_file_system_test() {
        fs::create_directories(restricted());
        fs::create_directories(resource());
        fs::create_directories(episode());
        // Two levels above the mounted folders, so "../../secret.txt" from any of them would name
        // it; the refusals tested below are then not due to a missing file.
        root.write("secret.txt", "outside");
    }

    fs::path restricted() const { return root.path / "game" / "restricted"; }
    fs::path resource() const { return root.path / "game" / "resource"; }
    fs::path episode() const { return root.path / "game" / "episode"; }

    std::unique_ptr<virtual_file_system> mount() {
        return std::make_unique<virtual_file_system>(restricted(), resource(), episode(), report);
    }

    static std::string read(virtual_file_system const& vfs, fs::path const& name) {
        auto file = vfs.open(name);
        return tolm::test::read_rest(*file);
    }

    // Looks an episode up by the name inside its text, because nothing here fixes the order of
    // vfs.episodes. The result points into vfs and is valid only as long as it; null means no such
    // episode.
    static virtual_file_system::vfs_episode const* find_episode(virtual_file_system const& vfs,
                                                                std::string const& name) {
        for (auto const& e : vfs.episodes) {
            if (e->get_episode().get_name() == name) {
                return e.get();
            }
        }
        return nullptr;
    }

    tolm::test::temporary_folder root;
    stored_report report;
};

} // namespace

TEST_F(virtual_file_system_test, sources_take_precedence_in_their_order) {
    // The names step down through the sources: all.txt starts at the loose restricted files,
    // gobs.txt at the restricted container, ep.txt at the current episode, res.txt at the loose
    // resource files, resgob.txt at the resource container and efgob.txt at the plain container in
    // the episode folder. Copies in lower sources carry other text, so a wrong order shows in what
    // is read.
    root.write("game/restricted/all.txt", "restricted loose");
    gob_writer()
        .add("all.txt", "restricted gob")
        .add("gobs.txt", "restricted gob")
        .write(restricted() / "r.gob");
    gob_writer()
        .add("episode.jk", episode_text("Ep"))
        .add("all.txt", "episode")
        .add("gobs.txt", "episode")
        .add("ep.txt", "episode")
        .add("onlyep.txt", "episode")
        .write(episode() / "ep.gob");
    root.write("game/resource/all.txt", "resource loose");
    root.write("game/resource/gobs.txt", "resource loose");
    root.write("game/resource/ep.txt", "resource loose");
    root.write("game/resource/res.txt", "resource loose");
    gob_writer()
        .add("all.txt", "resource gob")
        .add("gobs.txt", "resource gob")
        .add("ep.txt", "resource gob")
        .add("res.txt", "resource gob")
        .add("resgob.txt", "resource gob")
        .write(resource() / "s.gob");
    gob_writer()
        .add("res.txt", "episode folder gob")
        .add("resgob.txt", "episode folder gob")
        .add("efgob.txt", "episode folder gob")
        .write(episode() / "plain.gob");
    // The episode folder's loose files are never used.
    root.write("game/episode/efloose.txt", "episode folder loose");

    auto const vfs = mount();
    EXPECT_EQ(report.get_errors().size(), 0U);
    ASSERT_EQ(vfs->episodes.size(), 1U);

    struct {
        char const* name;
        char const* without_episode;
        char const* with_episode;
    } const cases[] = {
        {"all.txt", "restricted loose", "restricted loose"},
        {"gobs.txt", "restricted gob", "restricted gob"},
        {"ep.txt", "resource loose", "episode"},
        {"res.txt", "resource loose", "resource loose"},
        {"resgob.txt", "resource gob", "resource gob"},
        {"efgob.txt", "episode folder gob", "episode folder gob"},
        {"onlyep.txt", nullptr, "episode"},
        {"efloose.txt", nullptr, nullptr},
    };
    for (bool const current : {false, true}) {
        // The same mounted object serves both passes, so changing the pointer must take effect on
        // the next open. With no episode, ep.txt falls through to the loose resource file and
        // onlyep.txt is not found.
        vfs->current_episode = current ? vfs->episodes.front().get() : nullptr;
        for (auto const& c : cases) {
            char const* const expected = current ? c.with_episode : c.without_episode;
            if (expected) {
                EXPECT_EQ(read(*vfs, c.name), expected) << c.name << " current " << current;
            } else {
                EXPECT_THROW(vfs->open(c.name), tolm::io::file_not_found_exception) << c.name;
            }
        }
    }
}

TEST_F(virtual_file_system_test, episodes_are_mounted_apart_from_their_folder) {
    gob_writer()
        .add("Episode.JK", episode_text("First"))
        .add("level.jkl", "first")
        .write(episode() / "one.gob");
    // An episode container in the resource folder is an episode too.
    gob_writer()
        .add("EPISODE.JK", episode_text("Second"))
        .add("level.jkl", "second")
        .write(resource() / "two.gob");
    // misc/episode.jk does not make an episode container.
    gob_writer()
        .add("misc/episode.jk", episode_text("Third"))
        .add("plain.txt", "plain")
        .write(resource() / "three.gob");

    auto const vfs = mount();
    // Two, not three: an entry called misc/episode.jk leaves its container an ordinary one, whose
    // files can be opened without an episode.
    ASSERT_EQ(vfs->episodes.size(), 2U);
    EXPECT_EQ(vfs->current_episode, nullptr);
    auto const* const first = find_episode(*vfs, "First");
    auto const* const second = find_episode(*vfs, "Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_THROW(vfs->open("level.jkl"), tolm::io::file_not_found_exception);
    EXPECT_EQ(read(*vfs, "misc/episode.jk"), episode_text("Third"));
    EXPECT_EQ(read(*vfs, "plain.txt"), "plain");

    vfs->current_episode = first;
    EXPECT_EQ(read(*vfs, "level.jkl"), "first");
    // The episode file itself is one of the episode's entries.
    EXPECT_EQ(read(*vfs, "episode.jk"), episode_text("First"));
    vfs->current_episode = second;
    EXPECT_EQ(read(*vfs, "LEVEL.JKL"), "second");

    // The episode's own table holds every entry under its lower-case name.
    EXPECT_NE(second->find("episode.jk"), second->end());
    EXPECT_NE(second->find("level.jkl"), second->end());
    // The table compares names as given; folding is done by open, so a direct caller of find has
    // to pass lower case.
    EXPECT_EQ(second->find("EPISODE.JK"), second->end());
    EXPECT_EQ(std::distance(second->begin(), second->end()), 2);
}

TEST_F(virtual_file_system_test, requests_are_folded_to_lower_case_with_slashes) {
    // The upper-case extension also shows that .GOB is mounted like .gob.
    gob_writer().add("MAT\\DFLT.MAT", "material").write(resource() / "upper.GOB");
    // Out of reach where the file system tells case apart: a request for Foo.bm is folded to
    // foo.bm, which is not on disk.
    root.write("game/resource/Foo.bm", "mixed");
    root.write("game/resource/foo2.bm", "lower");
    root.write("game/resource/sub/bar.bm", "nested");

    auto const vfs = mount();
    for (char const* name : {"mat/dflt.mat", "Mat/Dflt.Mat", "mat\\dflt.mat", "MAT\\DFLT.MAT"}) {
        EXPECT_EQ(read(*vfs, name), "material") << name;
    }
    // Loose files are found under lower-case names only.
    EXPECT_THROW(vfs->open("Foo.bm"), tolm::io::file_not_found_exception);
    EXPECT_THROW(vfs->open("foo.bm"), tolm::io::file_not_found_exception);
    EXPECT_EQ(read(*vfs, "FOO2.bm"), "lower");
    EXPECT_EQ(read(*vfs, "Sub\\Bar.BM"), "nested");
    // A folder is not a file.
    EXPECT_THROW(vfs->open("sub"), tolm::io::file_not_found_exception);
}

TEST_F(virtual_file_system_test, only_gob_files_directly_in_a_folder_are_mounted) {
    gob_writer().add("a.txt", "a").write(resource() / "a.gob");
    gob_writer().add("b.txt", "b").write(resource() / "b.gob.bak");
    fs::create_directories(resource() / "sub");
    gob_writer().add("c.txt", "c").write(resource() / "sub" / "c.gob");
    // A folder with the right extension must be passed over without a report entry, which the
    // test's last check confirms.
    fs::create_directories(resource() / "folder.gob");

    auto const vfs = mount();
    EXPECT_EQ(read(*vfs, "a.txt"), "a");
    EXPECT_THROW(vfs->open("b.txt"), tolm::io::file_not_found_exception);
    EXPECT_THROW(vfs->open("c.txt"), tolm::io::file_not_found_exception);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

TEST_F(virtual_file_system_test, corrupt_containers_are_skipped_with_a_warning) {
    std::string bad_magic = gob_writer().add("magic.txt", "x").build();
    bad_magic[3] = '!';
    root.write("game/resource/magic.gob", bad_magic);
    gob_writer().add("short.txt", "x").set_count(2).write(resource() / "short.gob");
    gob_writer().add("huge.txt", "x").set_count(0xFFFFFFFFU).write(resource() / "huge.gob");
    gob_writer().add("fine.txt", "fine").write(resource() / "fine.gob");

    auto const vfs = mount();
    EXPECT_EQ(read(*vfs, "fine.txt"), "fine");
    for (char const* name : {"magic.txt", "short.txt", "huge.txt"}) {
        EXPECT_THROW(vfs->open(name), tolm::io::file_not_found_exception) << name;
    }

    // A set, because the containers may be mounted in any order. Together with the count of 3 it
    // shows that each bad container is reported exactly once.
    std::set<std::string> warned;
    for (auto const& e : report.get_errors()) {
        EXPECT_EQ(e.level, error_level::warning);
        EXPECT_EQ(e.stage, "VirtualFileSystem");
        EXPECT_EQ(e.reason, "container file corrupt");
        EXPECT_EQ(e.location.first_line, 0U);
        EXPECT_EQ(e.location.first_col, 0U);
        warned.insert(e.location.filename.filename().string());
    }
    EXPECT_EQ(report.get_errors().size(), 3U);
    EXPECT_EQ(warned, (std::set<std::string>{"magic.gob", "short.gob", "huge.gob"}));
}

TEST_F(virtual_file_system_test, an_entry_outside_its_container_hides_none_of_the_others) {
    // Offset 5000 lies beyond this small file. Mounting gives no warning about it, and the fault
    // appears only when the bytes are read.
    gob_writer().add("good.txt", "good").add_record("past.txt", 5000, 10).write(resource() / "past.gob");

    auto const vfs = mount();
    EXPECT_EQ(read(*vfs, "good.txt"), "good");
    auto past = vfs->open("past.txt");
    EXPECT_EQ(past->size(), 10U);
    EXPECT_THROW(read(*vfs, "past.txt"), tolm::io::file_read_exception);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

TEST_F(virtual_file_system_test, an_episode_whose_file_does_not_parse_is_dropped_whole) {
    gob_writer()
        .add("episode.jk", "\"Broken\" TYPE 1 SEQ 1\n1: 0 0 LEVEL a.jkl 0")
        .add("broken.txt", "x")
        .write(episode() / "broken.gob");
    // One complete entry but no closing "end": the parser reports that, yet the episode is kept.
    gob_writer()
        .add("episode.jk", "\"Open\" TYPE 1 SEQ 1\n1: 0 0 LEVEL a.jkl 0 0 0 0\n")
        .write(episode() / "open.gob");

    auto const vfs = mount();
    ASSERT_EQ(vfs->episodes.size(), 1U);
    EXPECT_EQ(vfs->episodes.front()->get_episode().get_name(), "Open");
    vfs->current_episode = vfs->episodes.front().get();
    // Not found even with an episode selected: a dropped episode container is not mounted as an
    // ordinary one either.
    EXPECT_THROW(vfs->open("broken.txt"), tolm::io::file_not_found_exception);

    // The unfinished list of "Open" is an error of the parser; "Broken" ends
    // inside an entry, which drops it.
    std::vector<std::string> reasons;
    for (auto const& e : report.get_errors()) {
        reasons.push_back(e.stage + ": " + e.reason);
        if (e.reason == "episode file corrupt") {
            EXPECT_EQ(e.level, error_level::warning);
            // Container path plus entry name, as if the container were a folder. No such path
            // exists on disk, but it tells which container is at fault.
            EXPECT_EQ(e.location.filename, episode() / "broken.gob" / "episode.jk");
        }
    }
    // Sorted because the two containers may be mounted in either order. Capitals sort before small
    // letters, which puts "VirtualFileSystem" ahead of "episode".
    std::sort(reasons.begin(), reasons.end());
    EXPECT_EQ(reasons, (std::vector<std::string>{"VirtualFileSystem: episode file corrupt",
                                                 "episode: unexpected end of file"}));
}

TEST_F(virtual_file_system_test, the_parser_s_diagnostics_come_before_the_episode_warning) {
    gob_writer()
        .add("episode.jk", "\"Bad\" TYPE 1 SEQ 1\n1: 0 0 FILM a.jkl 0 0 0 0\nend\n")
        .write(episode() / "bad.gob");
    auto const vfs = mount();
    EXPECT_TRUE(vfs->episodes.empty());
    // Fatal on failure, since the lines below index both entries. Their order is fixed because one
    // container causes both: the parser reports first, then the mount drops the episode.
    ASSERT_EQ(report.get_errors().size(), 2U);
    EXPECT_EQ(report.get_errors()[0].reason, "unrecognized episode entry type");
    EXPECT_EQ(report.get_errors()[0].location.filename, "episode.jk");
    EXPECT_EQ(report.get_errors()[1].reason, "episode file corrupt");
}

TEST_F(virtual_file_system_test, missing_folders_mount_nothing_and_report_nothing) {
    root.write("game/plain-file", "not a folder");
    // The second path is a plain file and is treated like the missing ones, without a report
    // entry. The folders made by the fixture are left unused here.
    virtual_file_system vfs(root.path / "nowhere", root.path / "game" / "plain-file", root.path / "none",
                            report);
    EXPECT_EQ(report.get_errors().size(), 0U);
    EXPECT_TRUE(vfs.episodes.empty());
    EXPECT_THROW(vfs.open("anything.txt"), tolm::io::file_not_found_exception);
}

TEST_F(virtual_file_system_test, names_that_would_leave_the_data_folders_are_not_found) {
    root.write("game/resource/inside.txt", "inside");
    // Storing an entry under such a name must not make it reachable; the request for it below is
    // not found, like the rest.
    gob_writer().add("../gobbed.txt", "in a container").write(resource() / "odd.gob");
    auto const vfs = mount();
    EXPECT_EQ(read(*vfs, "inside.txt"), "inside");

    std::string const absolute = (root.path / "secret.txt").string();
    std::string const too_long(5000, 'a');
    // Length 14 is 10 + 1 + 3, so the zero byte stays in the name. Cut off there, it would read
    // inside.txt, which exists, and the request would succeed.
    std::string const zero_byte("inside.txt\0.bm", 14);
    for (std::string const& name :
         {std::string("../../secret.txt"), std::string("..\\..\\secret.txt"),
          std::string("sub/../../../secret.txt"), std::string(".."), absolute, std::string("/etc/hostname"),
          std::string("\\etc\\hostname"), std::string("c:/secret.txt"), std::string("C:secret.txt"),
          std::string("\\\\server\\share\\x"), zero_byte, std::string("../gobbed.txt"), too_long}) {
        EXPECT_THROW(vfs->open(name), tolm::io::file_not_found_exception) << name;
    }
    // Dots that are no parent segment are plain names.
    root.write("game/resource/a..b/..c", "dots");
    EXPECT_EQ(read(*vfs, "a..b/..c"), "dots");
}

TEST_F(virtual_file_system_test, the_fourth_folder_lies_between_the_episode_and_the_resource_data) {
    fs::path const fourth = root.path / "game" / "fourth";
    root.write("game/fourth/both.txt", "fourth loose");
    gob_writer().add("gobbed.txt", "fourth gob").write(fourth / "f.gob");
    root.write("game/resource/both.txt", "resource loose");
    root.write("game/resource/gobbed.txt", "resource loose");
    gob_writer().add("episode.jk", episode_text("Ep")).add("both.txt", "episode").write(episode() / "e.gob");

    // The extra folder is the fourth argument, before the report. Its loose files and its
    // containers both come ahead of loose resource files, and the current episode comes ahead of
    // its loose files.
    virtual_file_system vfs(restricted(), resource(), episode(), fourth, report);
    EXPECT_EQ(read(vfs, "both.txt"), "fourth loose");
    EXPECT_EQ(read(vfs, "gobbed.txt"), "fourth gob");
    vfs.current_episode = vfs.episodes.front().get();
    EXPECT_EQ(read(vfs, "both.txt"), "episode");
}

TEST_F(virtual_file_system_test, list_writes_restricted_then_episode_then_resource_names) {
    gob_writer().add("R.TXT", "").write(restricted() / "r.gob");
    gob_writer().add("episode.jk", episode_text("Ep")).write(episode() / "e.gob");
    gob_writer().add("s\\S.txt", "").write(resource() / "s.gob");
    auto const vfs = mount();

    std::ostringstream without;
    vfs->list(without);
    // Names are listed in lower case with slashes: R.TXT becomes r.txt and s\S.txt becomes
    // s/s.txt. The episode's entries are absent until it is made current, and then stand between
    // the two.
    EXPECT_EQ(without.str(), "r.txt\ns/s.txt\n");

    vfs->current_episode = vfs->episodes.front().get();
    std::ostringstream with;
    vfs->list(with);
    EXPECT_EQ(with.str(), "r.txt\nepisode.jk\ns/s.txt\n");
}

TEST_F(virtual_file_system_test, an_open_file_is_independent_of_later_opens) {
    gob_writer().add("a.txt", "abcdef").write(resource() / "a.gob");
    auto const vfs = mount();
    auto first = vfs->open("a.txt");
    auto second = vfs->open("A.TXT");
    char buffer[3];
    // This leaves the first handle at 3 and the second at 0. Reading the second to its end must
    // not disturb the first, which goes on with "def".
    first->read(buffer, 3);
    EXPECT_EQ(second->position(), 0U);
    EXPECT_EQ(tolm::test::read_rest(*second), "abcdef");
    EXPECT_EQ(tolm::test::read_rest(*first), "def");
}
