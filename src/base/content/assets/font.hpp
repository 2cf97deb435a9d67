/*
 * Lets text be laid out and drawn through one interface: glyph boxes point into the single
 * texture, while kerning and line height give the spacing.
 */
#pragma once

#include "base/content/asset.hpp"
#include "base/content/assets/glyph.hpp"
#include "base/content/assets/texture.hpp"

namespace tolm::content::assets {

// What text is drawn with.
class font : public asset {
public:
    virtual glyph const& get_glyph(char c) const = 0;
    virtual int get_kerning(char previous, char next) const = 0;
    virtual texture const& get_texture() const = 0;
    virtual int line_height() const = 0;
};

} // namespace tolm::content::assets
