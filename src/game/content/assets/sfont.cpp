#include "game/content/assets/sfont.hpp"

namespace tolm::content::assets {

glyph const& sfont::get_glyph(char c) const {
    if (auto it = glyphs.find(c); it != glyphs.end()) {
        return it->second;
    }
    if (!glyphs.empty()) {
        return glyphs.begin()->second;
    }
    static glyph const empty{};
    return empty;
}

int sfont::get_kerning(char, char) const {
    return 0;
}

texture const& sfont::get_texture() const {
    if (bitmap != nullptr && !bitmap->cels.empty()) {
        return bitmap->cels.front().texture;
    }
    // Holds the name that is never deleted, so it needs no GL at exit.
    static texture const none(texture::no_texture, math::box<2, int>());
    return none;
}

int sfont::line_height() const {
    return height;
}

} // namespace tolm::content::assets
