#pragma once

#include <string>

namespace tolm::content::loaders {

// The text with A to Z lowered and every other byte kept, without a locale:
// the data's names and keywords are ASCII, and this runs once per token.
inline std::string to_lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace tolm::content::loaders
