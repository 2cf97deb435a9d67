#pragma once

#include "base/content/loader.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads a BM file into an assets::bitmap, one power-of-two RGBA texture per
// cel. 8-bit cels are coloured through the file's own palette when it has
// one, else through the palette the loader was built with. Serves one load.
class bitmap_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit bitmap_loader(assets::colormap const& colormap);
    explicit bitmap_loader(assets::bitmap const& bitmap);

    // The entry of the colormap's palette, else of the bitmap's, else black.
    assets::color get_palette_color(unsigned char index) const;

    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

private:
    assets::colormap const* palette_colormap = nullptr;
    assets::bitmap const* palette_bitmap = nullptr;
};

// A new GL texture of the RGBA image: no mipmaps, linear filtering, repeat
// wrapping.
unsigned int load_bitmap_from_memory(int width, int height, unsigned char const* rgba);

} // namespace tolm::content::loaders
