/*
 * Enters the declarations of the symbols section into the symbol table. Both visit methods resolve
 * the type, settle on an initial value and pass them to declare, which collects the extensions and
 * adds or replaces the symbol. Faults are reported but do not stop the entry, so the code section
 * finds the name defined. The label set has to be filled before this pass, as a message is checked
 * against it.
 */
#include "cog/stages/semantic_analysis/symbol_visitor.hpp"

#include "base/diagnostics/helper.hpp"
#include "cog/ast/ast.hpp"
#include "cog/stages/semantic_analysis/lower_case.hpp"
#include "cog/stages/semantic_analysis/symbol_extension_visitor.hpp"
#include "cog/stages/semantic_analysis/symbol_field_visitor.hpp"

namespace tolm::cog::stages::semantic_analysis {

namespace {

using symbols::symbol_type;

// The value of a declaration without one; types outside the numbers and vectors get a
// default-constructed value.
vm::value default_value(symbol_type type) {
    switch (type) {
    case symbol_type::integer:
        return vm::value(0);
    case symbol_type::flex:
    case symbol_type::floating:
        return vm::value(0.0f);
    case symbol_type::vector:
        return vm::value(math::vector<3u, float>(0.0f, 0.0f, 0.0f));
    default:
        return vm::value();
    }
}

} // namespace

symbol_visitor::symbol_visitor(symbols::symbol_table& symbols, std::unordered_set<std::string>& labels,
                               diagnostics::report& report)
    : ast::visitor("Stage2::SymbolVisitor", report), symbols(symbols), labels(labels) {}

symbol_type symbol_visitor::get_type(ast::symbol& n) {
    lower_case(n.type);
    if (auto const type = symbols::find_symbol_type(n.type)) {
        return *type;
    }
    diagnostics::helper::unknown_type(report, name, n.type, n.location);
    // An unknown type falls back to integer so that the symbol is still declared.
    return symbol_type::integer;
}

// Returns whether the name was new. A repeated name is reported and the later declaration replaces
// the earlier one.
bool symbol_visitor::declare(ast::symbol& n, symbol_type type, vm::value const& value) {
    lower_case(n.name);

    // The type must be resolved by now, as it decides the default mask and which extensions are
    // allowed.
    symbol_extension_visitor extensions(type, report);
    for (ast::symbol_extension* e : *n.extensions) {
        e->accept(extensions);
    }

    bool const is_new = !symbols.is_symbol_defined(n.name);
    if (is_new) {
        symbols.add_symbol(type, n.name, value, extensions.local, extensions.desc, extensions.mask,
                           extensions.linkid, extensions.nolink);
    } else {
        diagnostics::helper::symbol_redefinition(report, name, n.name, n.location);
        symbols.replace_symbol(type, n.name, value, extensions.local, extensions.desc, extensions.mask,
                               extensions.linkid, extensions.nolink);
    }
    return is_new;
}

void symbol_visitor::visit_symbol(ast::symbol& n) {
    symbol_type const type = get_type(n);
    // declare has to stay first in this condition: it enters the symbol whatever its type and
    // lower-cases the name, which the label lookup relies on. A repeated message is not checked
    // for its label again.
    if (declare(n, type, default_value(type)) && type == symbol_type::message && !labels.contains(n.name)) {
        diagnostics::helper::missing_export(report, name, n.name, n.location);
    }
}

void symbol_visitor::visit_valued_symbol(ast::valued_symbol& n) {
    symbol_field_visitor field(report);
    n.value->accept(field);

    symbol_type const type = get_type(n);
    // This 0 is what gets declared when the given value does not fit the type.
    vm::value value(0);
    switch (type) {
    case symbol_type::ai:
    case symbol_type::keyframe:
    case symbol_type::material:
    case symbol_type::model:
    case symbol_type::sound:
    case symbol_type::thing_template:
        if (field.is_text) {
            // The text goes into the symbol table's strings, and the symbol holds what add_string
            // returns for it.
            value = vm::value(symbols.add_string(field.text));
        } else {
            diagnostics::helper::type_mismatch(report, name, n.location);
        }
        break;
    case symbol_type::integer:
        // Either kind of number will do, converted by the field visitor: an integer symbol given
        // 2.7 starts at 2, and a flex given 3 starts at 3.0.
        if (field.is_numeric) {
            value = vm::value(field.integer_value);
        } else {
            diagnostics::helper::type_mismatch(report, name, n.location);
        }
        break;
    case symbol_type::flex:
    case symbol_type::floating:
        if (field.is_numeric) {
            value = vm::value(field.float_value);
        } else {
            diagnostics::helper::type_mismatch(report, name, n.location);
        }
        break;
    default:
        // Types not listed above, such as message or vector, cannot be given a value.
        diagnostics::helper::illegal_assignment(report, name, n.location);
        break;
    }

    declare(n, type, value);
}

} // namespace tolm::cog::stages::semantic_analysis
