/*
 * Keeps the symbols in a deque and maps names to positions in it. Every add and replace overload
 * ends in the full replace_symbol, the one place that appends; the add forms refuse a mapped name
 * first. A lookup by name goes through the map to an index and from there to the deque.
 */
#include "cog/symbols/symbol_table.hpp"

namespace tolm::cog::symbols {

namespace {

vm::value fallback_value(symbol_type type) {
    switch (type) {
    case symbol_type::flex:
    case symbol_type::floating:
        return vm::value(-1.0f);
    case symbol_type::string:
        return vm::value("");
    case symbol_type::vector:
        return vm::value(math::vector<3u, float>());
    // Covers "int" and the types that refer to something else, such as thing, sound or sector.
    default:
        return vm::value(0);
    }
}

} // namespace

void symbol_table::add_symbol(symbol_type type, std::string const& name, vm::value const& default_value,
                              bool local, std::string const& desc, int mask, int linkid, bool nolink) {
    if (is_symbol_defined(name)) {
        throw symbol_redefinition_exception();
    }
    replace_symbol(type, name, default_value, local, desc, mask, linkid, nolink);
}

void symbol_table::replace_symbol(symbol_type type, std::string const& name, vm::value const& default_value,
                                  bool local, std::string const& desc, int mask, int linkid, bool nolink) {
    // Taken before the append, so it is the new symbol's own position: 0 in an empty table, 3
    // after three symbols.
    auto const index = static_cast<unsigned int>(symbols.size());
    symbols.emplace_back(type, name, default_value, local, desc, mask, linkid, nolink);
    try {
        // emplace leaves an existing entry alone. Replacing a name mapped to 0 in a table of three
        // symbols appends index 3, yet the name still leads to 0.
        names.emplace(name, index);
    } catch (...) {
        // Without this a failed insertion would leave a symbol that no name was entered for, and
        // later indexes would be shifted by one.
        symbols.pop_back();
        throw;
    }
}

void symbol_table::add_symbol(std::string const& name) {
    add_symbol(symbol_type::integer, name, vm::value(0), true, std::string(), 0, 0, true);
}

void symbol_table::replace_symbol(std::string const& name) {
    replace_symbol(symbol_type::integer, name, vm::value(0), true, std::string(), 0, 0, true);
}

void symbol_table::add_symbol(symbol_type type, std::string const& name, bool local, std::string const& desc,
                              int mask, int linkid, bool nolink) {
    // Checked here because the overload called below appends without looking at the name.
    if (is_symbol_defined(name)) {
        throw symbol_redefinition_exception();
    }
    replace_symbol(type, name, local, desc, mask, linkid, nolink);
}

void symbol_table::replace_symbol(symbol_type type, std::string const& name, bool local,
                                  std::string const& desc, int mask, int linkid, bool nolink) {
    replace_symbol(type, name, fallback_value(type), local, desc, mask, linkid, nolink);
}

symbol const& symbol_table::get_symbol(unsigned int index) const {
    if (!is_symbol_defined(index)) {
        throw undefined_symbol_exception();
    }
    return symbols[index];
}

symbol const& symbol_table::get_symbol(std::string const& name) const {
    // The index needs no range check: a mapped index belongs to an appended symbol, and an unknown
    // name has thrown by then.
    return symbols[get_symbol_index(name)];
}

unsigned int symbol_table::get_symbol_index(std::string const& name) const {
    auto const it = names.find(name);
    if (it == names.end()) {
        throw undefined_symbol_exception();
    }
    return it->second;
}

char const* symbol_table::add_string(std::string const& text) {
    // A list never moves its elements, so pointers given out earlier survive later additions. In a
    // vector, growth could move the strings and leave those pointers dangling.
    strings.push_back(text);
    return strings.back().c_str();
}

} // namespace tolm::cog::symbols
