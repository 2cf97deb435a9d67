#pragma once

#include "cog/ast/node.hpp"
#include "cog/ast/symbols.hpp"

#include <vector>

namespace tolm::cog::ast {

// The root of one script's tree: its header flags, its symbols section and
// its code section. Both lists exist, empty or not.
class translation_unit : public node {
public:
    unsigned int flags;
    std::vector<symbol*>* symbols;
    std::vector<statement*>* code;

    translation_unit(unsigned int flags, std::vector<symbol*>* symbols, std::vector<statement*>* code)
        : flags(flags), symbols(symbols), code(code) {}
    void accept(visitor& v) override;
};

} // namespace tolm::cog::ast
