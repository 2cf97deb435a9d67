/*
 * Fills one inventory bin from the parameters on its line and looks bins up by number. parse_args
 * lets read_parameter_line pick a handler from a static table, and that handler reads its value
 * from the same tokenizer. A script that fails to load becomes a warning and a null pointer, so
 * the failure does not end the parsing.
 */
#include "game/content/assets/inventory.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/loaders/ascii_case.hpp"
#include "game/content/loaders/parameter_line.hpp"
#include "game/content/loaders/script_loader.hpp"

#include <boost/format.hpp>

#include <exception>
#include <functional>

namespace tolm::content::assets {

namespace {

using parameter_handler = void (*)(inventory_bin&, text::tokenizer&, content_manager&,
                                   tolm::cog::compiler const&, diagnostics::report&);

// "none" in any case is no script; one that does not load is reported and
// leaves none.
void InventoryBinCogParser(inventory_bin& bin, text::tokenizer& tokenizer, content_manager& manager,
                           tolm::cog::compiler const& compiler, diagnostics::report& report) {
    std::string const name = tokenizer.get_space_delimited_string();
    // Copied before the load, so the warning can point at the script name.
    text::location const location = tokenizer.get_internal_token().location;
    if (loaders::to_lower_ascii(name) == "none") {
        bin.cog = nullptr;
        return;
    }
    try {
        // The reference wrapper hands the compiler on without copying it.
        bin.cog = &manager.load<script>(name, std::cref(compiler));
    } catch (std::exception const&) {
        report.add_warning("InventoryBin::CogParser",
                           (boost::format("could not load %s for bin %d") % name % bin.id).str(), location);
        bin.cog = nullptr;
    }
}

std::unordered_map<std::string, parameter_handler> const InventoryBinParameterParserMap = {
    {"cog", InventoryBinCogParser},
};

} // namespace

void inventory_bin::parse_args(text::tokenizer& tokenizer, content_manager& manager,
                               tolm::cog::compiler const& compiler, diagnostics::report& report) {
    loaders::read_parameter_line(
        tokenizer, InventoryBinParameterParserMap, "InventoryBin::ParseArgs", "unrecognized bin param '%s'",
        report, [&](parameter_handler handler) { handler(*this, tokenizer, manager, compiler, report); });
}

inventory_bin const& inventory::get_bin(std::int32_t id) const {
    // operator[] would insert an empty bin for an unknown number, and a const map does not offer
    // it. The returned reference stays valid until that bin is erased.
    auto const it = bins.find(id);
    if (it == bins.end()) {
        throw undefined_bin_exception();
    }
    return it->second;
}

} // namespace tolm::content::assets
