#pragma once

#include "base/diagnostics/report.hpp"
#include "base/text/tokenizer.hpp"
#include "game/content/loaders/ascii_case.hpp"

#include <boost/format.hpp>
#include <string>

namespace tolm::content::loaders {

// Reads name "=" value pairs up to the end of the line (templates, inventory
// bins). The lower-cased name picks its handler from handlers, and
// run_handler calls it to read the value; an unknown name is warned of with
// unknown_format under stage and its value skipped as one word. The
// tokenizer's line mode is restored at the end of the line.
template <typename HandlerMapT, typename RunHandlerT>
void read_parameter_line(text::tokenizer& tokenizer, HandlerMapT const& handlers, char const* stage,
                         char const* unknown_format, diagnostics::report& report,
                         RunHandlerT const& run_handler) {
    bool const line_mode = tokenizer.get_line_mode();
    tokenizer.set_line_mode(true);
    text::token name;
    for (;;) {
        tokenizer.get_token(name);
        if (name.type == text::token_type::end_of_line || name.type == text::token_type::end_of_file) {
            break;
        }
        tokenizer.assert_punctuator("=");

        std::string const key = to_lower_ascii(name.value);
        if (auto it = handlers.find(key); it != handlers.end()) {
            run_handler(it->second);
        } else {
            report.add_warning(stage, (boost::format(unknown_format) % key).str(), name.location);
            tokenizer.get_space_delimited_string();
        }
    }
    tokenizer.set_line_mode(line_mode);
}

} // namespace tolm::content::loaders
