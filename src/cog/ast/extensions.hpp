#pragma once

#include "cog/ast/node.hpp"

#include <string>

namespace tolm::cog::ast {

// An extension named without a value, such as "local".
class bare_extension : public symbol_extension {
public:
    std::string name;

    explicit bare_extension(std::string const& name) : name(name) {}
    void accept(visitor& v) override;
};

// An extension with "=" and a value, such as "linkid=1".
class valued_extension : public bare_extension {
public:
    symbol_field* value;

    valued_extension(std::string const& name, symbol_field* value) : bare_extension(name), value(value) {}
    void accept(visitor& v) override;
};

} // namespace tolm::cog::ast
