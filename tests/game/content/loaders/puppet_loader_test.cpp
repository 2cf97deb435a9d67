/*
 * Loads puppet files from an in-memory file system and checks the resulting table of modes and
 * submodes, the joint map and the reported diagnostics. The fixture supplies small key files,
 * since each submode line names an animation that the content manager loads while the puppet is
 * being read. Most tests pass text to the fixture's load function and look up slots in the result.
 * Those that try several texts build a fresh file system, report and manager for each one, so no
 * loaded file or error carries over to the next.
 */
#include "base/io/exception.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/flags/puppet_submode_type.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/content/loaders/puppet_loader.hpp"
#include "loader_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

using testing::ElementsAre;
using tolm::content::assets::animation;
using tolm::content::assets::puppet;
using tolm::content::assets::puppet_submode;
using tolm::flags::puppet_submode_type;

// A key file with no joints, enough for the animation loader to accept. Its content does not
// matter here, as tests tell animations apart by address.
std::string const key_text = "SECTION: HEADER FLAGS 0 TYPE 0 FRAMES 10 FPS 10 JOINTS 0\n";

class puppet_loader_test : public tolm::test::loader_test {
protected:
    puppet_loader_test() {
        for (char const* name : {"stand.key", "walk.key", "fire.key", "die.key"}) {
            files.add(std::string("3do/key/") + name, key_text);
        }
    }

    // Stores the text under the puppet directory but loads it by its bare name, so the manager's
    // search path is exercised too.
    puppet const& load(std::string const& text) {
        files.add("misc/pup/test.pup", text);
        return manager.load<puppet>("test.pup");
    }

    // Gives the address to expect in a slot. This works because the manager returns the same
    // object for a name it has already loaded.
    animation const* key(char const* name) { return &manager.load<animation>(name); }

    static puppet_submode const& slot(puppet const& pup, int mode, puppet_submode_type submode) {
        return pup.modes[static_cast<std::size_t>(mode)][static_cast<std::size_t>(submode)];
    }

    // A slot that no line filled has a null animation and zero in its flags and both priorities.
    static bool is_empty(puppet_submode const& s) {
        return s.animation == nullptr && s.flags.get_bits() == 0 && s.lo_priority == 0 && s.hi_priority == 0;
    }
};

TEST_F(puppet_loader_test, one_submode_line_fills_one_slot) {
    // The three numbers after the key name are flags, low priority and high priority, in that
    // order.
    auto const& pup = load("# a puppet\n"
                           "mode=0\n"
                           "stand stand.key 0 1 2\n");
    auto const& stand = slot(pup, 0, puppet_submode_type::stand);
    EXPECT_EQ(stand.animation, key("stand.key"));
    EXPECT_EQ(stand.flags.get_bits(), 0u);
    EXPECT_EQ(stand.lo_priority, 1u);
    EXPECT_EQ(stand.hi_priority, 2u);

    for (std::size_t mode = 0; mode < pup.modes.size(); ++mode) {
        for (std::size_t submode = 0; submode < pup.modes[mode].size(); ++submode) {
            // Skips mode 0, submode 0, the stand slot filled above. Every other slot in the table
            // must still be empty.
            if (mode != 0 || submode != 0) {
                EXPECT_TRUE(is_empty(pup.modes[mode][submode])) << mode << " " << submode;
            }
        }
    }
    EXPECT_TRUE(pup.joints.empty());
    EXPECT_TRUE(diagnostics().empty());
}

// Basing a mode on another takes a snapshot, not a link: the new mode's own walk line replaces the
// copied one without touching mode 0, and lines added to mode 0 afterwards do not reach mode 1.
TEST_F(puppet_loader_test, based_on_copies_the_other_mode_as_it_is_then) {
    auto const& pup = load("mode=0\n"
                           "stand stand.key 0x4 1 2\n"
                           "walk walk.key 0 3 4\n"
                           "mode=1, basedon=0\n"
                           "walk fire.key 0x20 5 6\n"
                           "mode=0\n"
                           "fire fire.key 0 0 0\n");
    auto const& copied = slot(pup, 1, puppet_submode_type::stand);
    EXPECT_EQ(copied.animation, key("stand.key"));
    EXPECT_EQ(copied.flags.get_bits(), 0x4u);
    EXPECT_EQ(copied.hi_priority, 2u);

    EXPECT_EQ(slot(pup, 1, puppet_submode_type::walk).animation, key("fire.key"));
    EXPECT_EQ(slot(pup, 1, puppet_submode_type::walk).flags.get_bits(), 0x20u);
    EXPECT_EQ(slot(pup, 0, puppet_submode_type::walk).animation, key("walk.key"));
    // Mode 0's later line came after the copy.
    EXPECT_TRUE(is_empty(slot(pup, 1, puppet_submode_type::fire)));
    EXPECT_EQ(slot(pup, 0, puppet_submode_type::fire).animation, key("fire.key"));
}

TEST_F(puppet_loader_test, keywords_and_names_match_in_any_case) {
    // The texts also vary layout: spaces around the equals sign, a comma or semicolon before the
    // base mode, a trailing comment, a submode line spread over three lines, and a last line
    // without a newline. One mode is based on itself and another on an empty mode; both load
    // without errors.
    char const* const texts[] = {
        "MODE=2\nSTAND stand.key 0 1 2\n",
        "Mode = 2 # two\nStand stand.key 0 1 2\n",
        "mode =2 , BASEDON = 2\nstAND stand.key\n0\n1 2\n",
        "mode= 3\nmode=2 ; BasedOn= 3\nstand stand.key 0 1 2",
    };
    for (char const* text : texts) {
        SCOPED_TRACE(text);
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        files.add("3do/key/stand.key", key_text);
        files.add("misc/pup/case.pup", text);
        auto const& pup = manager.load<puppet>("case.pup");
        auto const& stand = slot(pup, 2, puppet_submode_type::stand);
        EXPECT_EQ(stand.animation, &manager.load<animation>("stand.key"));
        EXPECT_EQ(stand.lo_priority, 1u);
        EXPECT_EQ(stand.hi_priority, 2u);
        EXPECT_TRUE(report.get_errors().empty());
    }
}

TEST_F(puppet_loader_test, every_submode_name_has_its_slot) {
    struct named {
        char const* name;
        int number;
    };
    // Numbers 27 to 34 and 37 have no name in this list, so their slots must stay empty.
    named const names[] = {
        {"stand", 0},       {"walk", 1},       {"run", 2},        {"walkback", 3},    {"strafeleft", 4},
        {"straferight", 5}, {"death", 6},      {"death2", 7},     {"fire", 8},        {"hit", 9},
        {"rising", 10},     {"drop", 11},      {"fall", 12},      {"activate", 13},   {"crouchforward", 14},
        {"toss", 15},       {"place", 16},     {"magic", 17},     {"fire2", 18},      {"choke", 19},
        {"leap", 20},       {"turnleft", 21},  {"turnright", 22}, {"crouchback", 23}, {"fidget", 24},
        {"fidget2", 25},    {"land", 26},      {"magic2", 35},    {"magic3", 36},     {"windup", 38},
        {"holster", 39},    {"drawfists", 40}, {"drawgun", 41},   {"drawsaber", 42},
    };
    std::string text = "mode=4\n";
    for (auto const& n : names) {
        // Writes the expected slot number into the flags, so that each filled slot tells which
        // name put it there.
        text += std::string(n.name) + " walk.key " + std::to_string(n.number) + " 0 0\n";
    }
    auto const& pup = load(text);
    int filled = 0;
    for (std::size_t submode = 0; submode < 64; ++submode) {
        auto const& s = pup.modes[4][submode];
        if (s.animation != nullptr) {
            ++filled;
            // A name sent to the wrong slot shows up as flags that differ from the index. For
            // example, "windup" must leave 38 in slot 38.
            EXPECT_EQ(s.flags.get_bits(), submode);
        }
    }
    // The list has 34 names. Two names sharing a slot would leave fewer slots filled.
    EXPECT_EQ(filled, 34);
}

TEST_F(puppet_loader_test, unknown_words_are_warned_about_and_their_lines_skipped) {
    auto const& pup = load("stand stand.key 0 1 2\n"
                           "end\n"
                           "mode=0\n"
                           "Crouch walk.key 1 2 3\n"
                           "end\n"
                           "walk walk.key 0 5 6\n");
    // Each bad line gives one warning, so the rest of its words are skipped. Inside a mode, "end"
    // is just an unknown submode name: it does not close the mode, and the walk line after it
    // still lands in mode 0. The warning shows the name in lower case.
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [PuppetLoader::Parse] expected 'mode', 'joints' or 'end' @1:1",
                            "warning [PuppetLoader::Parse] expected 'mode', 'joints' or 'end' @2:1",
                            "warning [PuppetLoader::Parse] unknown submode crouch @4:1",
                            "warning [PuppetLoader::Parse] unknown submode end @5:1"));
    EXPECT_EQ(slot(pup, 0, puppet_submode_type::walk).lo_priority, 5u);
    EXPECT_TRUE(is_empty(slot(pup, 0, puppet_submode_type::stand)));
}

TEST_F(puppet_loader_test, numbers_may_be_hexadecimal_and_a_later_line_wins) {
    auto const& pup = load("mode=5\n"
                           "death die.key 0x1F 0x10 3\n"
                           "hit walk.key 1 1 1\n"
                           "hit fire.key 2 2 2\n");
    auto const& death = slot(pup, 5, puppet_submode_type::death);
    EXPECT_EQ(death.flags.get_bits(), 0x1Fu);
    // 0x10 is read as 16, so priorities accept hexadecimal just as flags do.
    EXPECT_EQ(death.lo_priority, 16u);
    EXPECT_EQ(slot(pup, 5, puppet_submode_type::hit).animation, key("fire.key"));
    EXPECT_EQ(slot(pup, 5, puppet_submode_type::hit).hi_priority, 2u);
}

// Joint pairs may stand on separate lines or share one, and a second joints section adds to the
// same map. The repeated 0=9 is dropped, unlike a repeated submode line, where the later one wins.
// That leaves joints 0, 1, 2 and -1. The second section starts right after a submode line and ends
// with the file, without an "end".
TEST_F(puppet_loader_test, joints_keep_the_first_pair_and_end_at_end_or_the_file_end) {
    auto const& pup = load("joints\n"
                           "0=4\n"
                           "1 = 5\n"
                           "0=9\n"
                           "END\n"
                           "mode=0\n"
                           "stand stand.key 0 0 0\n"
                           "JOINTS 2=7 -1=0x3");
    EXPECT_EQ(pup.joints.size(), 4u);
    EXPECT_EQ(pup.joints.at(0), 4);
    EXPECT_EQ(pup.joints.at(1), 5);
    EXPECT_EQ(pup.joints.at(2), 7);
    EXPECT_EQ(pup.joints.at(-1), 3);
    EXPECT_NE(slot(pup, 0, puppet_submode_type::stand).animation, nullptr);
    EXPECT_TRUE(diagnostics().empty());
}

// The end of the file ends a mode line like the end of its line.
TEST_F(puppet_loader_test, a_last_mode_line_without_its_newline_loads) {
    auto const& pup = load("mode=0\nstand stand.key 0 1 2\nmode=3, BasedOn=0");
    EXPECT_EQ(slot(pup, 3, puppet_submode_type::stand).animation, key("stand.key"));
    // Nothing at all follows the mode number here, so the look for a separator and a base mode
    // meets the end of the file.
    files.add("misc/pup/short.pup", "mode=1");
    EXPECT_NO_THROW(manager.load<puppet>("short.pup"));
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(puppet_loader_test, a_key_file_is_loaded_once_per_manager) {
    auto const& pup =
        load("mode=0\nstand stand.key 0 0 0\nwalk stand.key 0 0 0\nmode=1\nstand stand.key 0 0 0\n");
    EXPECT_EQ(slot(pup, 0, puppet_submode_type::walk).animation,
              slot(pup, 1, puppet_submode_type::stand).animation);
    // Three slots in two modes use this key, yet its file is opened just once.
    EXPECT_EQ(files.open_count("3do/key/stand.key"), 1u);
}

TEST_F(puppet_loader_test, a_missing_key_file_fails_the_puppet) {
    files.add("misc/pup/test.pup", "mode=0\nstand none.key 0 0 0\n");
    EXPECT_THROW(manager.load<puppet>("test.pup"), tolm::io::file_not_found_exception);
    // The failure is reported at each level, innermost first: the key file that was not found,
    // then the puppet that needed it.
    EXPECT_THAT(diagnostics(), ElementsAre("critical error [contentmanager] file 'none.key' not found",
                                           "critical error [contentmanager] file 'test.pup' was not loaded"));
}

// The table holds six modes: any other number is refused.
TEST_F(puppet_loader_test, mode_numbers_outside_the_table_are_refused) {
    struct refused {
        char const* text;
        char const* diagnostic;
    };
    // Valid modes are 0 to 5, for the base mode as well as the mode itself. The reported column is
    // that of the number: in the last case "mode=1, BasedOn=" takes 16 columns, so the number
    // starts at 17.
    refused const cases[] = {
        {"mode=6\n", "error [PuppetLoader::Parse] mode 6 out of range @1:6"},
        {"mode=-1\n", "error [PuppetLoader::Parse] mode -1 out of range @1:6"},
        {"mode=0\nmode=1, BasedOn=2147483647\n",
         "error [PuppetLoader::Parse] mode 2147483647 out of range @2:17"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        files.add("misc/pup/bad.pup", c.text);
        EXPECT_THROW(manager.load<puppet>("bad.pup"), tolm::io::file_corrupt_exception);
        // Must stop the test on a mismatch, because the lines below index both entries.
        ASSERT_EQ(report.get_errors().size(), 2u);
        EXPECT_EQ(tolm::test::describe(report.get_errors()[0]), c.diagnostic);
        EXPECT_EQ(report.get_errors()[1].reason, "file 'bad.pup' was not loaded");
    }
}

TEST_F(puppet_loader_test, malformed_lines_end_the_load) {
    struct malformed {
        char const* text;
        // Held by reference because a type_info cannot be copied; the objects that typeid yields
        // last until the program ends.
        std::type_info const& exception;
    };
    // A mode's number must stand on the line of its equals sign, so "mode=" followed by 0 on the
    // next line fails, though a submode's numbers may run over several lines. Priorities cannot be
    // negative, and a submode line needs all three numbers. Both sides of a joint pair must be
    // numbers.
    malformed const cases[] = {
        {"mode 0\n", typeid(tolm::text::tokenizer_assertion_exception)},
        {"mode=\n0\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"mode=zero\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"mode=1, based=0\n", typeid(tolm::text::tokenizer_assertion_exception)},
        {"mode=1 BasedOn 0\n", typeid(tolm::text::tokenizer_assertion_exception)},
        {"mode=1, BasedOn=\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
        // The token after the mode number is a separator, whatever it is.
        {"mode=1 BasedOn=0\n", typeid(tolm::text::tokenizer_assertion_exception)},
        {"mode=0\nstand stand.key 0 1\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"mode=0\nstand stand.key 0 -1 2\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"joints 0 4\n", typeid(tolm::text::tokenizer_assertion_exception)},
        {"joints 0=x\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"joints a=1\n", typeid(tolm::text::invalid_numeric_conversion_exception)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        files.add("3do/key/stand.key", key_text);
        files.add("misc/pup/bad.pup", c.text);
        // The expected type is data here, so it cannot be given to EXPECT_THROW, which needs a
        // type at compile time.
        try {
            manager.load<puppet>("bad.pup");
            // Records the failure without throwing, so the checks after the catch still run.
            ADD_FAILURE() << "loaded";
        } catch (std::exception const& e) {
            // Through a reference to a polymorphic class, typeid gives the thrown object's own
            // type. The match is exact: an exception derived from the expected one would fail.
            EXPECT_EQ(typeid(e), c.exception);
        }
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // reported.
        ASSERT_FALSE(report.get_errors().empty());
        // Looks at the last entry because the parser may have reported its own error first; the
        // manager's message closes the list.
        EXPECT_EQ(report.get_errors().back().reason, "file 'bad.pup' was not loaded");
    }
}

} // namespace
