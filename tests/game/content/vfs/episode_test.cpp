/*
 * Episode texts are parsed straight from a memory file, without a content manager. A quoted name
 * comes first, then TYPE and SEQ with their numbers, then numbered entries up to the word end. The
 * parsed entries can be read in file order or looked up by their line number. Mistakes in the
 * entry structure are reported and thrown as a corrupt file, while malformed tokens surface as the
 * tokenizer's own exceptions.
 */
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "base/io/memory_file.hpp"
#include "base/text/exception.hpp"
#include "game/content/vfs/episode/episode.hpp"
#include "game/content/vfs/episode/exception.hpp"
#include "support/memory_file_of.hpp"

#include <gtest/gtest.h>

#include <memory>

using tolm::content::vfs::episode::entry_type;
using tolm::content::vfs::episode::episode;
using tolm::diagnostics::error_level;
using tolm::diagnostics::stored_report;

namespace {

// The memory file is gone when this returns, so the episode must have read everything during
// construction. The report belongs to the caller, who can inspect it even after an exception.
episode parse(std::string const& text, stored_report& report) {
    auto file = tolm::test::memory_file_of(text);
    return episode(*file, report);
}

} // namespace

TEST(episode_test, reads_name_type_and_every_entry) {
    stored_report report;
    // The third entry has no space after its colon, and text after end would fail as an entry if
    // it were read.
    episode const e = parse("# the sequence\n"
                            "\"The Test Episode\"\n"
                            "TYPE 2\n"
                            "SEQ 3\n"
                            "10: 1 -2 LEVEL lvl01.jkl 0 0 20 -1   # first level\n"
                            "20: 0x10 2.5 CUT intro.smk 3 4 5 6\n"
                            "30:1 1 DECIDE choice.txt 0 0 10 20\n"
                            "end\n"
                            "anything after end is not read\n",
                            report);

    EXPECT_EQ(report.get_errors().size(), 0U);
    EXPECT_EQ(e.get_name(), "The Test Episode");
    EXPECT_EQ(e.get_type(), 2);
    ASSERT_EQ(e.get_entries().size(), 3U);

    auto const& level = e.get_entry(10);
    EXPECT_EQ(level.line_number, 10);
    EXPECT_EQ(level.leading_values, (std::array<int, 2>{1, -2}));
    EXPECT_EQ(level.type, entry_type::level);
    EXPECT_EQ(level.filename, "lvl01.jkl");
    EXPECT_EQ(level.trailing_values, (std::array<int, 4>{0, 0, 20, -1}));

    // Values after the colon may be hexadecimal or real.
    auto const& cut = e.get_entry(20);
    // 0x10 is read as 16, and 2.5 loses its fraction and becomes 2.
    EXPECT_EQ(cut.leading_values, (std::array<int, 2>{16, 2}));
    EXPECT_EQ(cut.type, entry_type::cut);
    EXPECT_EQ(cut.trailing_values, (std::array<int, 4>{3, 4, 5, 6}));

    EXPECT_EQ(e.get_entry(30).type, entry_type::decide);
    EXPECT_EQ(e.get_entry(30).filename, "choice.txt");
    // A line number without an entry throws instead of returning an empty entry.
    EXPECT_THROW(e.get_entry(40), tolm::content::vfs::episode::line_does_not_exist_exception);
}

// SEQ says 99 but three entries follow, and nothing is reported: the entries end at the word end,
// not at the announced number.
TEST(episode_test, type_words_and_keywords_match_in_any_case) {
    stored_report report;
    episode const e = parse("\"E\" type 1 Seq 99\n"
                            "1: 0 0 cut a.smk 0 0 0 0\n"
                            "2: 0 0 Level b.jkl 0 0 0 0\n"
                            "3: 0 0 dEcIdE c.txt 0 0 0 0\n"
                            "end",
                            report);
    ASSERT_EQ(e.get_entries().size(), 3U);
    EXPECT_EQ(e.get_entries()[0].type, entry_type::cut);
    EXPECT_EQ(e.get_entries()[1].type, entry_type::level);
    EXPECT_EQ(e.get_entries()[2].type, entry_type::decide);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

// The list keeps both entries in file order, while lookup by number finds the earlier one. The
// second is reachable only through the list.
TEST(episode_test, a_repeated_line_number_keeps_both_entries_and_indexes_the_first) {
    stored_report report;
    episode const e = parse("\"E\" TYPE 1 SEQ 1\n"
                            "5: 0 0 LEVEL first.jkl 0 0 0 0\n"
                            "5: 0 0 LEVEL second.jkl 0 0 0 0\n"
                            "end\n",
                            report);
    ASSERT_EQ(e.get_entries().size(), 2U);
    EXPECT_EQ(e.get_entries()[1].filename, "second.jkl");
    EXPECT_EQ(e.get_entry(5).filename, "first.jkl");
}

// Running out of input between entries is tolerated: the error is recorded, nothing is thrown, and
// the entry already read stays. The announced number of 2 adds no error of its own.
TEST(episode_test, a_missing_end_keeps_the_entries_with_one_error) {
    stored_report report;
    episode const e = parse("\"E\" TYPE 1 SEQ 2\n1: 0 0 LEVEL a.jkl 0 0 0 0\n", report);
    EXPECT_EQ(e.get_entries().size(), 1U);
    ASSERT_EQ(report.get_errors().size(), 1U);
    auto const& error = report.get_errors().front();
    EXPECT_EQ(error.level, error_level::error);
    EXPECT_EQ(error.stage, "episode");
    EXPECT_EQ(error.reason, "unexpected end of file");
    EXPECT_EQ(error.location.filename, "episode.jk");
    EXPECT_EQ(error.location.first_line, 3U);
}

// Unlike TYPE, SEQ and the type words, end must be in lower case. Numbers such as 0x10 and 1.5 are
// fine as values after the colon, but not as the number that opens an entry.
TEST(episode_test, only_a_decimal_entry_number_or_lower_case_end_may_start_an_entry) {
    for (std::string const bad : {"END", "End", "0x10", "1.5", "level", "\"text\""}) {
        stored_report report;
        std::string const text = "\"E\" TYPE 1 SEQ 1\n1: 0 0 LEVEL a.jkl 0 0 0 0\n" + bad + "\n";
        EXPECT_THROW(parse(text, report), tolm::io::file_corrupt_exception) << bad;
        ASSERT_EQ(report.get_errors().size(), 1U) << bad;
        auto const& error = report.get_errors().front();
        EXPECT_EQ(error.stage, "episode");
        EXPECT_EQ(error.reason, "expected entry number or end");
        EXPECT_EQ(error.location.first_line, 3U);
        EXPECT_EQ(error.location.first_col, 1U);
    }
}

// In "7: 1 22 MOVIE" the value 22 begins at column 6 and the unknown word at column 9. The
// reported position is that of the value, the last token before the word.
TEST(episode_test, an_unknown_type_word_is_reported_at_the_value_before_it) {
    stored_report report;
    EXPECT_THROW(parse("\"E\" TYPE 1 SEQ 1\n7: 1 22 MOVIE a.smk 0 0 0 0\nend\n", report),
                 tolm::io::file_corrupt_exception);
    ASSERT_EQ(report.get_errors().size(), 1U);
    auto const& error = report.get_errors().front();
    EXPECT_EQ(error.stage, "episode");
    EXPECT_EQ(error.reason, "unrecognized episode entry type");
    EXPECT_EQ(error.location.filename, "episode.jk");
    EXPECT_EQ(error.location.first_line, 2U);
    EXPECT_EQ(error.location.first_col, 6U);
}

TEST(episode_test, malformed_files_throw_the_tokenizer_s_exceptions) {
    using tolm::text::invalid_numeric_conversion_exception;
    using tolm::text::tokenizer_assertion_exception;
    struct {
        char const* what;
        std::string text;
        // True where a token of the wrong kind or a wrong keyword is met, false where a number was
        // expected and could not be converted.
        bool assertion;
    } const cases[] = {
        {"name not quoted", "E TYPE 1 SEQ 1 end", true},
        {"empty file", "", true},
        {"TYPE missing", "\"E\" SEQ 1 end", true},
        {"SEQ missing", "\"E\" TYPE 1 end", true},
        {"colon missing", "\"E\" TYPE 1 SEQ 1 1 0 0 LEVEL a.jkl 0 0 0 0 end", true},
        {"type word a number", "\"E\" TYPE 1 SEQ 1 1: 0 0 5 a.jkl 0 0 0 0 end", true},
        {"type not a number", "\"E\" TYPE one SEQ 1 end", false},
        {"sequence not a number", "\"E\" TYPE 1 SEQ x end", false},
        {"value not a number", "\"E\" TYPE 1 SEQ 1 1: 0 x LEVEL a.jkl 0 0 0 0 end", false},
        {"value too large", "\"E\" TYPE 1 SEQ 1 1: 0 0 LEVEL a.jkl 0 0 0 4294967296 end", false},
        {"file ends inside an entry", "\"E\" TYPE 1 SEQ 1 1: 0 0 LEVEL a.jkl 0 0", false},
    };
    // The value 4294967296 is 2 to the power of 32 and does not fit an int. A file that stops
    // after two of the four trailing values also fails as a number conversion, in contrast to one
    // that merely lacks its end.
    for (auto const& c : cases) {
        stored_report report;
        if (c.assertion) {
            EXPECT_THROW(parse(c.text, report), tokenizer_assertion_exception) << c.what;
        } else {
            EXPECT_THROW(parse(c.text, report), invalid_numeric_conversion_exception) << c.what;
        }
    }
}
