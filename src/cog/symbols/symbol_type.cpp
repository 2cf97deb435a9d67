/*
 * Turns the type word of a declaration into its symbol_type by searching a small fixed table from
 * front to back.
 */
#include "cog/symbols/symbol_type.hpp"

#include <array>
#include <utility>

namespace tolm::cog::symbols {

namespace {

// One entry for each enumerator. A new type needs both a larger size and an entry, because a size
// raised alone leaves a null text that the comparison in find_symbol_type cannot take.
std::array<std::pair<char const*, symbol_type>, 16> const symbol_type_names = {{
    {"ai", symbol_type::ai},
    {"cog", symbol_type::cog},
    {"flex", symbol_type::flex},
    {"float", symbol_type::floating},
    {"int", symbol_type::integer},
    {"keyframe", symbol_type::keyframe},
    {"material", symbol_type::material},
    {"message", symbol_type::message},
    {"model", symbol_type::model},
    {"sector", symbol_type::sector},
    {"sound", symbol_type::sound},
    {"string", symbol_type::string},
    {"surface", symbol_type::surface},
    {"template", symbol_type::thing_template},
    {"thing", symbol_type::thing},
    {"vector", symbol_type::vector},
}};

} // namespace

std::optional<symbol_type> find_symbol_type(std::string const& name) {
    for (auto const& [text, type] : symbol_type_names) {
        if (name == text) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace tolm::cog::symbols
