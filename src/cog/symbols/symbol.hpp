/*
 * Holds the record that the symbol table keeps for a symbol: public fields set together by one
 * constructor, which checks and converts nothing.
 */
#pragma once

#include "cog/symbols/symbol_type.hpp"
#include "cog/vm/value.hpp"

#include <string>

namespace tolm::cog::symbols {

// One declared script variable, parameter or message name.
class symbol {
public:
    symbol_type type;
    std::string name;
    vm::value default_value;
    bool local;
    std::string desc;
    int mask;
    int linkid;
    bool nolink;

    // The default value is taken as given, so matching it to the type is up to the caller.
    symbol(symbol_type type, std::string const& name, vm::value const& default_value, bool local,
           std::string const& desc, int mask, int linkid, bool nolink)
        : type(type), name(name), default_value(default_value), local(local), desc(desc), mask(mask),
          linkid(linkid), nolink(nolink) {}
};

} // namespace tolm::cog::symbols
