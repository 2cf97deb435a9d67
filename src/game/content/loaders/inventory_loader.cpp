/*
 * Reads a list of inventory bins, each a name, an id, a minimum, a maximum, flags and then
 * arguments, into bins keyed by id plus an index from name to id. The list may stop at its end
 * word or at the end of the file.
 */
#include "game/content/loaders/inventory_loader.hpp"
#include "game/content/assets/inventory.hpp"
#include "game/content/loaders/read_number.hpp"

#include <boost/format.hpp>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const inventory_loader::asset_root_path = {"misc"};

inventory_loader::inventory_loader(cog::compiler const& compiler) : compiler(compiler) {}

std::unique_ptr<asset> inventory_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                               diagnostics::report& report) {
    auto result = std::make_unique<assets::inventory>();

    text::token name;
    text::token id;
    for (;;) {
        // Only the lower-case word ends the list; END names a bin.
        tokenizer.get_token(name);
        if (name.type == text::token_type::end_of_file || name.value == "end") {
            return result;
        }

        tokenizer.get_token(id);
        std::int32_t const number = id.get_numeric_value<int>();
        auto const [it, added] = result->bins.try_emplace(number);
        if (!added) {
            report.add_warning("InventoryLoader::Parse",
                               (boost::format("multiple bins with id %d") % number).str(), id.location);
        }

        // For a repeated id this is the earlier bin, overwritten in place and not reset first.
        auto& bin = it->second;
        bin.name = name.value;
        bin.id = number;
        bin.min_value = read_number<int>(tokenizer);
        bin.max_value = read_number<int>(tokenizer);
        bin.flags = read_number<unsigned int>(tokenizer);
        bin.parse_args(tokenizer, manager, compiler, report);

        // Earlier names are not removed: if id 7 is given as A and then as B, both names lead to
        // bin 7, which is now called B.
        result->bin_ids.emplace(bin.name, bin.id);
    }
}

} // namespace tolm::content::loaders
