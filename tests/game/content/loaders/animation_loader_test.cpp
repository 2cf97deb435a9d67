/*
 * Feeds key text to the content manager through an in-memory file system and checks the resulting
 * animation, or the exception and diagnostics of a refused text. Tests of good input share the
 * fixture's files and manager through load(). The two tables of bad input build a new file system,
 * report and manager for each case, so the errors counted belong to that case alone.
 */
#include "base/io/exception.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "loader_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

using testing::ElementsAre;
using tolm::content::assets::animation;
using tolm::flags::key_marker_type;
using vec3 = tolm::math::vector<3, float>;

class animation_loader_test : public tolm::test::loader_test {
protected:
    // Stores the text under one fixed name, so a test that compares two animations adds the second
    // under a name of its own. The result is a reference to an asset the manager holds, not a
    // copy.
    animation const& load(std::string const& text) {
        files.add("3do/key/test.key", text);
        return manager.load<animation>("test.key");
    }
};

// Ends in a newline so that further sections can be appended directly. The values of TYPE and
// JOINTS have no counterpart among the checks below.
std::string const header = "SECTION: HEADER\n"
                           "FLAGS 0x14\n"
                           "TYPE 0xFFFF\n"
                           "FRAMES 30\n"
                           "FPS 15.000\n"
                           "JOINTS 2\n";

TEST_F(animation_loader_test, reads_header_markers_and_keyframes) {
    // Besides the values, this text exercises a comment line, blank lines, a section name in lower
    // case and numbers in both decimal and hexadecimal.
    auto const& anim = load("# a walk\n" + header +
                            "\nSECTION: MARKERS\n"
                            "MARKERS 2\n"
                            "12.5 1\n"
                            "20 10\n"
                            "\nsection: keyframe nodes\n"
                            "NODES 2\n"
                            "NODE 5\n"
                            "MESH NAME torso.3do\n"
                            "ENTRIES 2\n"
                            "0: 0 0x0 1.0 2.0 3.0 10.0 20.0 30.0\n"
                            "      0.5 0.25 -1 1.5 2.5 -3.5\n"
                            "7: 15 0x12 4 5 6 7 8 9 0 0 0 0 0 0\n"
                            "NODE 0\n"
                            "MESH NAME head\n"
                            "ENTRIES 0\n");

    EXPECT_EQ(anim.flags, 0x14u);
    EXPECT_EQ(anim.frame_count, 30u);
    EXPECT_EQ(anim.frame_rate, 15.0);
    // The keyframe player's length of a key: 2 seconds.
    EXPECT_EQ(anim.frame_count / anim.frame_rate, 2.0);

    // Each marker is a position in frames followed by a type number. The position keeps its
    // fraction, and the type number becomes the enumerator of that value: 10 gives corpse_hit.
    ASSERT_EQ(anim.markers.size(), 2u);
    EXPECT_EQ(anim.markers[0].first, 12.5);
    EXPECT_EQ(anim.markers[0].second, key_marker_type::left_walk_step);
    EXPECT_EQ(anim.markers[1].first, 20.0);
    EXPECT_EQ(anim.markers[1].second, key_marker_type::corpse_hit);

    // The first node read is node 0, whatever its NODE number.
    ASSERT_EQ(anim.nodes.size(), 2u);
    // The label before the colon does not place an entry: the one labelled 7 is second in the text
    // and lands at frames[1]. After the label come the frame, a flags column, position,
    // orientation and then the two deltas, three numbers each.
    ASSERT_EQ(anim.nodes[0].frames.size(), 2u);
    auto const& first = anim.nodes[0].frames[0];
    EXPECT_EQ(first.frame, 0);
    EXPECT_EQ(first.position, vec3(1, 2, 3));
    EXPECT_EQ(first.orientation, vec3(10, 20, 30));
    // Exact comparison works because 0.5, 0.25 and the other fractions here are exact in binary.
    EXPECT_EQ(first.delta_position, vec3(0.5, 0.25, -1));
    EXPECT_EQ(first.delta_orientation, vec3(1.5, 2.5, -3.5));
    auto const& second = anim.nodes[0].frames[1];
    EXPECT_EQ(second.frame, 15);
    EXPECT_EQ(second.position, vec3(4, 5, 6));
    EXPECT_EQ(second.orientation, vec3(7, 8, 9));
    EXPECT_EQ(second.delta_position, vec3(0, 0, 0));
    // A node with ENTRIES 0 still takes its place in the list, so later nodes keep their index.
    EXPECT_TRUE(anim.nodes[1].frames.empty());
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(animation_loader_test, a_header_alone_gives_no_markers_and_no_nodes) {
    auto const& anim = load(header);
    EXPECT_EQ(anim.frame_count, 30u);
    EXPECT_EQ(anim.frame_rate, 15.0);
    EXPECT_TRUE(anim.markers.empty());
    EXPECT_TRUE(anim.nodes.empty());
}

TEST_F(animation_loader_test, repeated_sections_overwrite_the_header_and_append_the_lists) {
    // Whole sections fit on one line because line breaks carry no meaning. Here the count is 1 and
    // the marker is at frame 3 with type 2.
    std::string const markers = "SECTION: MARKERS MARKERS 1 3 2\n";
    std::string const nodes = "SECTION: KEYFRAME NODES NODES 1 NODE 0 MESH NAME a ENTRIES 0\n";
    // The lists come before the first header, so the order of sections is free. The last header
    // wins for the single values, while its JOINTS 0 does not limit the two nodes.
    auto const& anim = load(markers + nodes + header + markers + nodes +
                            "SECTION: HEADER FLAGS 1 TYPE 0 FRAMES 8 FPS 4.5 JOINTS 0\n");
    EXPECT_EQ(anim.flags, 1u);
    EXPECT_EQ(anim.frame_count, 8u);
    EXPECT_EQ(anim.frame_rate, 4.5);
    EXPECT_EQ(anim.markers.size(), 2u);
    EXPECT_EQ(anim.nodes.size(), 2u);
}

TEST_F(animation_loader_test, the_ignored_numbers_and_names_change_nothing) {
    auto const& plain = load(header + "SECTION: KEYFRAME NODES NODES 1 NODE 0 MESH NAME a ENTRIES 1\n"
                                      "0: 3 0 1 2 3 4 5 6 7 8 9 10 11 12\n");
    // Differs from the plain text just in what is ignored: TYPE, JOINTS, the node number, the mesh
    // name, the entry label, the flags column and the trailing words.
    files.add("3do/key/odd.key", "SECTION: HEADER FLAGS 0x14 TYPE 7.5 FRAMES 30 FPS 15 JOINTS 0x3\n"
                                 "SECTION: KEYFRAME NODES NODES 1 NODE 0x99 MESH NAME -x.y_z+ ENTRIES 1\n"
                                 "-4: 3 0xFFFFFFFF 1 2 3 4 5 6 7 8 9 10 11 12\n"
                                 "whatever follows the statements is skipped\n");
    auto const& odd = manager.load<animation>("odd.key");

    EXPECT_EQ(odd.flags, plain.flags);
    EXPECT_EQ(odd.frame_count, plain.frame_count);
    EXPECT_EQ(odd.frame_rate, plain.frame_rate);
    ASSERT_EQ(odd.nodes.size(), 1u);
    ASSERT_EQ(odd.nodes[0].frames.size(), 1u);
    EXPECT_EQ(odd.nodes[0].frames[0].frame, 3);
    // The delta orientation is the last triple of the entry (10, 11, 12), so a match shows that no
    // odd token shifted the columns.
    EXPECT_EQ(odd.nodes[0].frames[0].delta_orientation, plain.nodes[0].frames[0].delta_orientation);
}

TEST_F(animation_loader_test, an_unknown_section_is_skipped_with_a_warning) {
    // SECTIONAL begins like the keyword but must not end the skipping; only the whole word SECTION
    // does. The warning gives the name in lower case and points at column 10, right after the nine
    // characters of "SECTION: ".
    auto const& anim = load("SECTION: MESHES\n"
                            "MESHES 3 SECTIONAL 1\n" +
                            header);
    EXPECT_EQ(anim.frame_count, 30u);
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [AnimationLoader] skipping unknown section meshes @1:10"));
}

// A frame rate that is not positive would give a key no finite length.
TEST_F(animation_loader_test, a_frame_rate_that_is_not_positive_is_refused) {
    struct refused {
        char const* text;
        char const* diagnostic;
    };
    // Column 46 is where the frame rate itself starts. 1e-60 is written as a positive number but
    // lies below the smallest positive float, about 1.4e-45, and is refused like 0. A missing
    // header is noticed at the end of the text: the MARKERS line has 26 characters, hence column
    // 27.
    refused const cases[] = {
        {"SECTION: HEADER FLAGS 0 TYPE 0 FRAMES 30 FPS 0 JOINTS 0",
         "error [AnimationLoader] frame rate 0 is not positive @1:46"},
        {"SECTION: HEADER FLAGS 0 TYPE 0 FRAMES 30 FPS -15.5 JOINTS 0",
         "error [AnimationLoader] frame rate -15.5 is not positive @1:46"},
        {"SECTION: HEADER FLAGS 0 TYPE 0 FRAMES 30 FPS 1e-60 JOINTS 0",
         "error [AnimationLoader] frame rate 1e-60 is not positive @1:46"},
        {"SECTION: MARKERS MARKERS 0", "error [AnimationLoader] missing header section @1:27"},
        {"", "error [AnimationLoader] missing header section @1:1"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        files.add("3do/key/bad.key", c.text);
        EXPECT_THROW(manager.load<animation>("bad.key"), tolm::io::file_corrupt_exception);
        // The loader's own error comes first, and the manager adds the second when the load fails.
        ASSERT_EQ(report.get_errors().size(), 2u);
        EXPECT_EQ(tolm::test::describe(report.get_errors()[0]), c.diagnostic);
        EXPECT_EQ(report.get_errors()[1].reason, "file 'bad.key' was not loaded");
    }
}

TEST_F(animation_loader_test, malformed_statements_end_the_load) {
    struct malformed {
        // A std::string, because some cases are joined to a prefix at run time. The type_info is
        // held by reference since such objects cannot be copied.
        std::string text;
        std::type_info const& exception;
    };
    std::string const keyframe = header + "SECTION: KEYFRAME NODES NODES 1 NODE 0 ";
    // A missing keyword, name or colon gives the tokenizer assertion; a word, a minus sign or the
    // end of the text where a number is due gives the numeric exception. "MARKERS 2 1 1" holds one
    // of two markers, and the last case has 11 of 12 numbers.
    malformed const cases[] = {
        {"SECTION HEADER", typeid(tolm::text::tokenizer_assertion_exception)},
        {"SECTION: HEADER FLAGS 0 FRAMES 30", typeid(tolm::text::tokenizer_assertion_exception)},
        {"SECTION: HEADER FLAGS zero", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"SECTION: HEADER FLAGS -1", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"SECTION: HEADER FLAGS 0 TYPE 0 FRAMES 30 FPS fast",
         typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"SECTION: MARKERS MARKERS 2 1 1", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"SECTION: KEYFRAME NODES 1", typeid(tolm::text::tokenizer_assertion_exception)},
        {keyframe + "MESH NAME", typeid(tolm::text::tokenizer_assertion_exception)},
        {keyframe + "MESH NAME a ENTRIES 1 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12",
         typeid(tolm::text::tokenizer_assertion_exception)},
        {keyframe + "MESH NAME a ENTRIES 1 0: 0 0 1 2 3 4 5 6 7 8 9 10 11",
         typeid(tolm::text::invalid_numeric_conversion_exception)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        files.add("3do/key/bad.key", c.text);
        // EXPECT_THROW needs its type at compile time, but here it comes from the table. typeid on
        // the caught reference gives the dynamic type, so a merely related exception does not
        // pass.
        try {
            manager.load<animation>("bad.key");
            ADD_FAILURE() << "loaded";
        } catch (std::exception const& e) {
            EXPECT_EQ(typeid(e), c.exception);
        }
        // Guards back(), which must not be called on an empty list.
        ASSERT_FALSE(report.get_errors().empty());
        EXPECT_EQ(report.get_errors().back().reason, "file 'bad.key' was not loaded");
    }
}

// Counts come from the file: one that the text cannot hold fails at the end
// of the text instead of reserving room for it.
TEST_F(animation_loader_test, a_count_beyond_the_text_fails_at_its_end) {
    // 4294967295 is the largest 32-bit count. Two markers are read, and the third finds no number.
    files.add("3do/key/markers.key", header + "SECTION: MARKERS MARKERS 4294967295 1 1 2 2\n");
    EXPECT_THROW(manager.load<animation>("markers.key"), tolm::text::invalid_numeric_conversion_exception);
    // Both counts are too large, but the inner one fails first: entry 0 is complete and the label
    // of entry 1 is missing.
    files.add("3do/key/nodes.key", header + "SECTION: KEYFRAME NODES NODES 4294967295 NODE 0 MESH NAME a "
                                            "ENTRIES 4294967295 0: 0 0 1 2 3 4 5 6 7 8 9 10 11 12\n");
    EXPECT_THROW(manager.load<animation>("nodes.key"), tolm::text::invalid_numeric_conversion_exception);
}

} // namespace
