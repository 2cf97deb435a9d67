/*
 * Scans for the word that starts a section; read_sections calls it before reading a name, which
 * drops whatever the previous reader left unread.
 */
#include "game/content/loaders/section_reader.hpp"

namespace tolm::content::loaders {

void skip_to_next_section(text::tokenizer& tokenizer) {
    text::token token;
    for (;;) {
        tokenizer.get_token(token);
        if (token.type == text::token_type::end_of_file) {
            return;
        }
        if (token.type == text::token_type::identifier && to_lower_ascii(token.value) == "section") {
            tokenizer.assert_punctuator(":");
            return;
        }
    }
}

} // namespace tolm::content::loaders
