#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tolm::cog::symbols {

// What a script symbol refers to; the numbers are those of the level file
// and the scripts.
enum class symbol_type : std::uint8_t {
    ai = 0,
    cog = 1,
    flex = 2,
    floating = 3,
    integer = 4,
    keyframe = 5,
    material = 6,
    message = 7,
    model = 8,
    sector = 9,
    sound = 10,
    string = 11,
    surface = 12,
    thing_template = 13,
    thing = 14,
    vector = 15
};

// The type whose name ("ai" to "vector", "float", "int", "template") is
// exactly the given lower-case text; nothing for any other text.
std::optional<symbol_type> find_symbol_type(std::string const& name);

} // namespace tolm::cog::symbols
