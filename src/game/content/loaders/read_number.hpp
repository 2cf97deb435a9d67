#pragma once

#include "base/math/vector.hpp"
#include "base/text/token.hpp"
#include "base/text/tokenizer.hpp"

namespace tolm::content::loaders {

// The next token's value as T (int, unsigned int or float); a token without
// one throws text::invalid_numeric_conversion_exception.
template <typename T>
T read_number(text::tokenizer& tokenizer) {
    return tokenizer.get_number<T>();
}

// A real stored as a 64-bit float; the tokenizer converts to float at most.
inline double read_real(text::tokenizer& tokenizer) {
    return static_cast<double>(read_number<float>(tokenizer));
}

// Three numbers as the x, y and z of a vector.
inline math::vector<3, float> read_vector(text::tokenizer& tokenizer) {
    float const x = read_number<float>(tokenizer);
    float const y = read_number<float>(tokenizer);
    float const z = read_number<float>(tokenizer);
    return {x, y, z};
}

// The "n:" that opens an entry line of the sectioned formats: a number,
// ignored, and a colon.
inline void skip_entry_label(text::tokenizer& tokenizer) {
    read_number<int>(tokenizer);
    tokenizer.assert_punctuator(":");
}

} // namespace tolm::content::loaders
