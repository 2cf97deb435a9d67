#pragma once

#include "base/content/text_loader.hpp"
#include "cog/compiler.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads a JKL file into an assets::level: its sections in any order, then
// the materials loaded, adjoins linked to their sectors, sector colormaps
// resolved and sector boxes computed. The assets it names load through the
// same content manager; its cogs compile with the compiler, which must
// outlive the loader. Serves one load.
class level_loader : public text_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit level_loader(cog::compiler const& compiler);

    // An index outside its list, or a level that colours templates or
    // materials without a colormap, is an error and io::file_corrupt_exception.
    std::unique_ptr<asset> parse(text::tokenizer& tokenizer, content_manager& manager,
                                 diagnostics::report& report) override;

private:
    cog::compiler const& compiler;
};

} // namespace tolm::content::loaders
