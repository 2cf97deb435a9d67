#pragma once

#include "cog/symbols/exception.hpp"
#include "cog/symbols/symbol.hpp"

#include <deque>
#include <list>
#include <string>
#include <unordered_map>

namespace tolm::cog::symbols {

// The symbols of one script by index (their order of addition, which is
// also their heap slot) and by exact name, and the store of the texts that
// the script's string values refer to.
class symbol_table {
public:
    using const_iterator = std::deque<symbol>::const_iterator;

    symbol_table() = default;
    symbol_table(symbol_table const&) = delete;
    symbol_table& operator=(symbol_table const&) = delete;

    // Throws symbol_redefinition_exception when the name is mapped.
    void add_symbol(symbol_type type, std::string const& name, vm::value const& default_value, bool local,
                    std::string const& desc, int mask, int linkid, bool nolink);
    // Appends without the check; the name keeps its first index.
    void replace_symbol(symbol_type type, std::string const& name, vm::value const& default_value, bool local,
                        std::string const& desc, int mask, int linkid, bool nolink);

    // A name used without declaration: a local, unlinked "int" of value 0.
    void add_symbol(std::string const& name);
    void replace_symbol(std::string const& name);

    // As above, with the type's fallback value: -1.0 for "flex" and
    // "float", "" for "string", (0, 0, 0) for "vector", else 0.
    void add_symbol(symbol_type type, std::string const& name, bool local, std::string const& desc, int mask,
                    int linkid, bool nolink);
    void replace_symbol(symbol_type type, std::string const& name, bool local, std::string const& desc,
                        int mask, int linkid, bool nolink);

    // Both throw undefined_symbol_exception for an index at or beyond the
    // count or a name not mapped. References stay valid while symbols are
    // added.
    symbol const& get_symbol(unsigned int index) const;
    symbol const& get_symbol(std::string const& name) const;

    bool is_symbol_defined(unsigned int index) const { return index < symbols.size(); }
    bool is_symbol_defined(std::string const& name) const { return names.contains(name); }

    unsigned int get_symbol_index(std::string const& name) const;

    // A new copy of the text, valid as long as the table; equal texts get
    // separate copies.
    char const* add_string(std::string const& text);

    const_iterator begin() const { return symbols.begin(); }
    const_iterator end() const { return symbols.end(); }
    std::size_t size() const { return symbols.size(); }

private:
    std::deque<symbol> symbols;
    std::unordered_map<std::string, unsigned int> names;
    std::list<std::string> strings;
};

} // namespace tolm::cog::symbols
