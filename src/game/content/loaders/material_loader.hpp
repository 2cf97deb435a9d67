#pragma once

#include "base/content/loader.hpp"
#include "game/content/assets/colormap.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads a MAT file into an assets::material, colouring every cel through the
// colormap's palette (diffuse) and light palette (light). Serves one load.
class material_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit material_loader(assets::colormap const& colormap);

    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

private:
    assets::colormap const& colormap;
};

// A new GL texture of the RGBA image, with a generated mipmap chain, trilinear
// filtering, repeat wrapping and the largest anisotropy the GL offers.
unsigned int LoadMaterialFromMemory(unsigned int width, unsigned int height, unsigned char const* rgba);

} // namespace tolm::content::loaders
