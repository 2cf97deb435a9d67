#pragma once

#include "base/diagnostics/report.hpp"
#include "base/text/tokenizer.hpp"
#include "game/content/loaders/ascii_case.hpp"

#include <boost/format.hpp>
#include <string>

namespace tolm::content::loaders {

// Leaves the tokenizer after the next SECTION (any case) and its ":", or at
// the end of the text.
void skip_to_next_section(text::tokenizer& tokenizer);

// Reads a sectioned text (levels, models, animations): after every section
// the tokens up to the next SECTION are skipped; the lower-cased name picks
// its reader from readers, and run_reader calls it. An unknown name is warned
// of under stage. Returns the end-of-file token, whose location names the file.
template <typename ReaderMapT, typename RunReaderT>
text::token read_sections(text::tokenizer& tokenizer, ReaderMapT const& readers, std::string const& stage,
                          diagnostics::report& report, RunReaderT const& run_reader) {
    text::token name;
    for (;;) {
        skip_to_next_section(tokenizer);
        tokenizer.get_token(name);
        if (name.type == text::token_type::end_of_file) {
            return name;
        }
        std::string const section = to_lower_ascii(name.value);
        if (auto it = readers.find(section); it != readers.end()) {
            run_reader(it->second);
        } else {
            report.add_warning(stage, (boost::format("skipping unknown section %s") % section).str(),
                               name.location);
        }
    }
}

} // namespace tolm::content::loaders
