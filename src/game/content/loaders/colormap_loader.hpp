#pragma once

#include "base/content/loader.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads a CMP file's tint, palette and first light table into an assets::colormap.
class colormap_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;
};

} // namespace tolm::content::loaders
