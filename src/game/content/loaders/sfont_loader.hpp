#pragma once

#include "base/content/loader.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"

#include <cstdint>
#include <vector>

namespace tolm::content::loaders {

// Reads an SFT file into an assets::sfont: its character ranges, then the
// embedded BM through a bitmap_loader built with this loader's palette.
class sfont_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit sfont_loader(assets::colormap const& colormap);
    explicit sfont_loader(assets::bitmap const& bitmap);

    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

private:
    assets::colormap const* palette_colormap = nullptr;
    assets::bitmap const* palette_bitmap = nullptr;
};

// A glyph's texture coordinate: pixel / side in single precision, 0 on a
// texture side of 0.
float texture_coordinate(std::int64_t pixel, float side);

} // namespace tolm::content::loaders
