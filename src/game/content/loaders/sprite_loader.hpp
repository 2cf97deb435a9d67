#pragma once

#include "base/content/text_loader.hpp"
#include "game/content/assets/colormap.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads an SPR file into an assets::sprite; its material is loaded through
// the content manager, coloured by the colormap. Serves one load.
class sprite_loader : public text_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit sprite_loader(assets::colormap const& colormap);

    std::unique_ptr<asset> parse(text::tokenizer& tokenizer, content_manager& manager,
                                 diagnostics::report& report) override;

private:
    assets::colormap const& colormap;
};

} // namespace tolm::content::loaders
