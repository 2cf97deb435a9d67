#pragma once

#include "base/text/location.hpp"
#include "cog/ast/visitor.hpp"
#include "cog/symbols/symbol_type.hpp"

#include <string>

namespace tolm::cog::stages::semantic_analysis {

// Accumulates the extensions of one declaration ("local", "nolink",
// "linkid", "mask", "desc"), lower-casing their names in the tree.
// Misplaced and repeated extensions are warned about and applied all the
// same; unknown ones are warned about and ignored.
class symbol_extension_visitor : public ast::visitor {
public:
    bool local = false;
    bool linkid_seen = false;
    int linkid = 0;
    bool nolink = false;
    std::string desc;
    bool mask_seen = false;
    int mask;
    symbols::symbol_type type;

    symbol_extension_visitor(symbols::symbol_type type, diagnostics::report& report);

    void visit_bare_extension(ast::bare_extension& n) override;
    void visit_valued_extension(ast::valued_extension& n) override;

    // Whether the extension is to be applied; reports an unknown, repeated
    // or misplaced one.
    bool validate_extension(std::string const& name, text::location& location);
};

} // namespace tolm::cog::stages::semantic_analysis
