#pragma once

#include "base/content/text_loader.hpp"
#include "cog/compiler.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads "items.dat" into an assets::inventory, compiling the bins' scripts
// with the compiler, which must outlive the loader. Serves one load.
class inventory_loader : public text_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit inventory_loader(cog::compiler const& compiler);

    std::unique_ptr<asset> parse(text::tokenizer& tokenizer, content_manager& manager,
                                 diagnostics::report& report) override;

private:
    cog::compiler const& compiler;
};

} // namespace tolm::content::loaders
