/*
 * Gathers the extensions of one declaration into public fields that the caller reads once all have
 * been visited. Both visit methods lower-case the name, let validate_extension judge it against
 * the symbol's type and what was seen so far, and only then store anything. Bare extensions set
 * flags, while valued ones are read through a symbol_field_visitor. One visitor therefore serves
 * exactly one declaration.
 */
#include "cog/stages/semantic_analysis/symbol_extension_visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/lower_case.hpp"
#include "cog/stages/semantic_analysis/symbol_field_visitor.hpp"

#include <boost/format.hpp>

namespace tolm::cog::stages::semantic_analysis {

namespace {

using symbols::symbol_type;

// The mask of a declaration that gives none; only the linkable types have one of their own.
int default_mask(symbol_type type) {
    switch (type) {
    case symbol_type::sector:
    case symbol_type::surface:
        return 0x400;
    case symbol_type::thing:
        return 0x404;
    default:
        return -1;
    }
}

bool is_linkable(symbol_type type) {
    return type == symbol_type::sector || type == symbol_type::surface || type == symbol_type::thing;
}

} // namespace

// default_mask gets the parameter, not the member: mask is declared before type, so the member is
// not yet set at that point.
symbol_extension_visitor::symbol_extension_visitor(symbol_type type, diagnostics::report& report)
    : ast::visitor("Stage2::SymbolExtensionVisitor", report), mask(default_mask(type)), type(type) {}

bool symbol_extension_visitor::validate_extension(std::string const& extension, text::location& location) {
    // Must run before the caller stores the extension, since a field already set is what marks a
    // repetition.
    bool given;
    bool allowed;
    if (extension == "local") {
        given = local;
        allowed = type != symbol_type::message;
    } else if (extension == "nolink") {
        given = nolink;
        allowed = type == symbol_type::cog || is_linkable(type);
    } else if (extension == "linkid") {
        given = linkid_seen;
        allowed = is_linkable(type);
    } else if (extension == "mask") {
        given = mask_seen;
        allowed = is_linkable(type);
    } else if (extension == "desc") {
        // desc has no flag of its own; a text that is not empty counts as given.
        given = !desc.empty();
        allowed = type != symbol_type::message;
    } else {
        diagnostics::helper::unknown_extension(report, name, extension, location);
        return false;
    }

    // The two checks are independent: a second "linkid" on an integer symbol draws both warnings
    // and is still applied.
    if (given) {
        diagnostics::helper::extension_redefinition(report, name, extension, location);
    }
    if (!allowed) {
        diagnostics::helper::illegal_extension(report, name, extension, location);
    }
    return true;
}

void symbol_extension_visitor::visit_bare_extension(ast::bare_extension& n) {
    lower_case(n.name);
    if (!validate_extension(n.name, n.location)) {
        return;
    }
    if (n.name == "local") {
        local = true;
    } else if (n.name == "nolink") {
        nolink = true;
    } else {
        // Reached by "linkid", "mask" and "desc", which need a value; their fields stay as they
        // were.
        diagnostics::helper::extension_value_missing(report, name, n.name, n.location);
    }
}

void symbol_extension_visitor::visit_valued_extension(ast::valued_extension& n) {
    lower_case(n.name);
    if (!validate_extension(n.name, n.location)) {
        return;
    }
    if (n.name == "local" || n.name == "nolink") {
        diagnostics::helper::illegal_extension_assignment(report, name, n.name, n.location);
        return;
    }

    symbol_field_visitor field(report);
    n.value->accept(field);

    if (n.name == "linkid" || n.name == "mask") {
        // The two integer extensions share one path, the references choosing which flag and field
        // it writes.
        bool& seen = n.name == "linkid" ? linkid_seen : mask_seen;
        int& target = n.name == "linkid" ? linkid : mask;
        // A float is a mismatch here, although the field visitor also gives it an integer form;
        // the old number then stays.
        if (field.is_integer) {
            target = field.integer_value;
        } else {
            diagnostics::helper::extension_type_mismatch(report, name, n.name, n.location);
        }
        // Set after a mismatch too, so a second attempt counts as a repetition.
        seen = true;
    } else if (field.is_integer) {
        // Only "desc" is left here. A number becomes text: 5 gives "5" and 1.5 gives "1.500000".
        desc = (boost::format("%d") % field.integer_value).str();
    } else if (field.is_float) {
        desc = (boost::format("%f") % field.float_value).str();
    } else if (field.is_text) {
        desc = field.text;
    } else {
        diagnostics::helper::extension_type_mismatch(report, name, n.name, n.location);
    }
}

} // namespace tolm::cog::stages::semantic_analysis
