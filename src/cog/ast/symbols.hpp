#pragma once

#include "cog/ast/node.hpp"

#include <string>
#include <vector>

namespace tolm::cog::ast {

// One declaration of the symbols section, type and name as written.
class symbol : public node {
public:
    std::string type;
    std::string name;
    std::vector<symbol_extension*>* extensions;

    symbol(std::string const& type, std::string const& name, std::vector<symbol_extension*>* extensions)
        : type(type), name(name), extensions(extensions) {}
    void accept(visitor& v) override;
};

// A declaration with "=" and a default value.
class valued_symbol : public symbol {
public:
    symbol_field* value;

    valued_symbol(std::string const& type, std::string const& name,
                  std::vector<symbol_extension*>* extensions, symbol_field* value)
        : symbol(type, name, extensions), value(value) {}
    void accept(visitor& v) override;
};

} // namespace tolm::cog::ast
