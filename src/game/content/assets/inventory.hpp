#pragma once

#include "base/content/asset.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/report.hpp"
#include "base/exception.hpp"
#include "base/text/tokenizer.hpp"
#include "cog/compiler.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace tolm::content::loaders {
class inventory_loader;
}

namespace tolm::content::assets {

class script;

// A bin number that the inventory does not define.
class undefined_bin_exception : public tolm::exception {};

// One line of "items.dat": an item, weapon, ammunition, power-up or goal.
class inventory_bin {
public:
    std::string name;
    std::int32_t id = 0;
    std::int32_t min_value = 0;
    std::int32_t max_value = 0;
    // As read; bit 0x4 marks a weapon.
    std::uint32_t flags = 0;
    // The content manager's; null for none.
    content::assets::script const* cog = nullptr;

    // Applies the name "=" value pairs up to the end of the line. A script
    // that does not load is a warning and leaves no script.
    void parse_args(text::tokenizer& tokenizer, content_manager& manager, tolm::cog::compiler const& compiler,
                    diagnostics::report& report);
};

// The player's bins, by number.
class inventory : public asset {
public:
    using loader = loaders::inventory_loader;

    // Bin name as written to its number; the first bin of a name keeps it.
    std::unordered_map<std::string, std::int32_t> bin_ids;
    // In ascending number order.
    std::map<std::int32_t, inventory_bin> bins;

    // Throws undefined_bin_exception for a number without a bin.
    inventory_bin const& get_bin(std::int32_t id) const;
};

} // namespace tolm::content::assets
