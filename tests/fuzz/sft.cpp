// Reads arbitrary bytes as an SFT font and asks it for every character,
// without GL: texture uploads answer no texture in the fuzz build.
#include "binary_loader.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/sfont.hpp"
#include "game/content/loaders/sfont_loader.hpp"

#include <cmath>

using tolm::content::assets::sfont;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::content::assets::colormap map;
    tolm::fuzz::load_bytes<sfont>(
        tolm::content::loaders::sfont_loader(map), "fuzz.sft", data, size, [](sfont const& font) {
            (void)font.get_texture().get_id();
            for (int c = -128; c < 128; ++c) {
                auto const& glyph = font.get_glyph(static_cast<char>(c));
                if ((!font.glyphs.empty() && glyph.pixel_box.height() != font.line_height()) ||
                    std::isnan(glyph.texture_box.min.x()) || std::isnan(glyph.texture_box.max.x()) ||
                    std::isnan(glyph.texture_box.max.y())) {
                    __builtin_trap();
                }
            }
        });
    return 0;
}
