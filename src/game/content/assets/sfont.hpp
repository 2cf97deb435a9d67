#pragma once

#include "base/content/asset.hpp"
#include "base/content/assets/font.hpp"
#include "base/content/assets/glyph.hpp"
#include "base/content/assets/texture.hpp"
#include "game/content/assets/bitmap.hpp"

#include <memory>
#include <unordered_map>

namespace tolm::content::loaders {
class sfont_loader;
}

namespace tolm::content::assets {

// An SFT bitmap font: a glyph per character in the texture of its embedded
// bitmap's first cel.
class sfont : public font {
public:
    using loader = loaders::sfont_loader;

    // A character without a glyph gets the table's first glyph, or an empty
    // glyph when the table is empty.
    glyph const& get_glyph(char c) const override;
    int get_kerning(char previous, char next) const override;
    // The first cel's texture, or a texture of no name and no size when the
    // embedded bitmap has no cel.
    texture const& get_texture() const override;
    int line_height() const override;

    std::unordered_map<char, glyph> glyphs;
    std::unique_ptr<asset> bitmap_asset;
    content::assets::bitmap const* bitmap = nullptr;
    int height = 0;
};

} // namespace tolm::content::assets
