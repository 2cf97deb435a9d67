#include "game/content/assets/inventory.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/loaders/ascii_case.hpp"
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
    text::location const location = tokenizer.get_internal_token().location;
    if (loaders::to_lower_ascii(name) == "none") {
        bin.cog = nullptr;
        return;
    }
    try {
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
    // Every caller reads with line mode off, so that is the mode restored.
    tokenizer.set_line_mode(true);
    text::token name;
    for (;;) {
        tokenizer.get_token(name);
        if (name.type == text::token_type::end_of_line || name.type == text::token_type::end_of_file) {
            break;
        }
        tokenizer.assert_punctuator("=");

        std::string const key = loaders::to_lower_ascii(name.value);
        if (auto it = InventoryBinParameterParserMap.find(key); it != InventoryBinParameterParserMap.end()) {
            it->second(*this, tokenizer, manager, compiler, report);
        } else {
            report.add_warning("InventoryBin::ParseArgs",
                               (boost::format("unrecognized bin param '%s'") % key).str(), name.location);
            tokenizer.get_space_delimited_string();
        }
    }
    tokenizer.set_line_mode(false);
}

inventory_bin const& inventory::get_bin(std::int32_t id) const {
    auto const it = bins.find(id);
    if (it == bins.end()) {
        throw undefined_bin_exception();
    }
    return it->second;
}

} // namespace tolm::content::assets
