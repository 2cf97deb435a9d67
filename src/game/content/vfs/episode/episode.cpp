/*
 * Turns the text of an episode file into a name, a type and a list of entries. The constructor
 * reads left to right through one tokenizer, so the order of its reads is the file format itself.
 * Each entry is appended to a vector and its line number is indexed beside it, which is what
 * get_entry searches later.
 */
#include "game/content/vfs/episode/episode.hpp"
#include "base/diagnostics/helper.hpp"
#include "base/io/exception.hpp"
#include "base/text/tokenizer.hpp"
#include "game/content/vfs/episode/exception.hpp"

#include <boost/algorithm/string/predicate.hpp>
#include <locale>

namespace tolm::content::vfs::episode {

namespace {

char const* const stage = "episode";

int read_number(text::tokenizer& tok, text::token& t) {
    tok.get_token(t);
    return t.get_numeric_value<int>();
}

// Case does not matter, so "cut" and "CUT" both match. The caller passes the location of the token
// before the word, and an unknown word is reported there.
entry_type read_entry_type(text::tokenizer& tok, diagnostics::report& report, text::location const& before) {
    std::string const& word = tok.get_identifier();
    for (auto const& [text, type] : {std::pair{"CUT", entry_type::cut}, std::pair{"LEVEL", entry_type::level},
                                     std::pair{"DECIDE", entry_type::decide}}) {
        if (boost::iequals(word, text, std::locale::classic())) {
            return type;
        }
    }
    report.add_error(stage, "unrecognized episode entry type", before);
    throw io::file_corrupt_exception();
}

} // namespace

episode::episode(io::read_only_file& file, diagnostics::report& report) {
    text::source input("episode.jk", file);
    text::tokenizer tok(input, report);
    text::token t;

    name = tok.get_string_literal();
    tok.assert_identifier("TYPE");
    type = read_number(tok, t);
    // The sequence count is checked for form only.
    tok.assert_identifier("SEQ");
    // Read to move past the count; the list below ends at its closing word, not after that many
    // entries.
    read_number(tok, t);

    for (;;) {
        tok.get_token(t);
        if (t.type == text::token_type::end_of_file) {
            diagnostics::helper::unexpected_end_of_file(report, stage, t.location);
            return;
        }
        // Only the lower-case word ends the list.
        if (t.type == text::token_type::identifier && t.value == "end") {
            return;
        }
        if (t.type != text::token_type::integer) {
            diagnostics::helper::expected(report, stage, "entry number or end", t.location);
            throw io::file_corrupt_exception();
        }
        int const line_number = t.get_numeric_value<int>();
        tok.assert_punctuator(":");
        int const value1 = read_number(tok, t);
        int const value2 = read_number(tok, t);
        entry_type const kind = read_entry_type(tok, report, t.location);
        boost::filesystem::path const filename = tok.get_space_delimited_string();
        int const value3 = read_number(tok, t);
        int const value4 = read_number(tok, t);
        int const value5 = read_number(tok, t);
        int const value6 = read_number(tok, t);

        // The size is taken before the append, so it is the new entry's index. An existing key is
        // kept: if the entries at 0 and 2 both carry number 10, get_entry(10) returns the one at
        // 0.
        line_index.emplace(line_number, entries.size());
        entries.emplace_back(line_number, value1, value2, kind, filename, value3, value4, value5, value6);
    }
}

entry const& episode::get_entry(int number) const {
    auto const it = line_index.find(number);
    if (it == line_index.end()) {
        throw line_does_not_exist_exception();
    }
    return entries[it->second];
}

} // namespace tolm::content::vfs::episode
