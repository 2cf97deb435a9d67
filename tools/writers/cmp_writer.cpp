/*
 * Holds the parts of a colormap in members that start with defaults, so build yields a full-sized
 * file even when no setter is called. Setters overwrite their part, the last call winning, while
 * append accumulates.
 */
#include "writers/cmp_writer.hpp"
#include "writers/little_endian_bytes.hpp"

#include <stdexcept>

namespace tolm::writers {

std::array<unsigned char, 3> cmp_writer::default_color(unsigned int index) {
    // The cast wraps the third channel: index 100 gives (100, 155, 188), as 700 - 2 * 256 = 188.
    return {static_cast<unsigned char>(index), static_cast<unsigned char>(255 - index),
            static_cast<unsigned char>(index * 7)};
}

cmp_writer::cmp_writer() {
    for (unsigned int i = 0; i < 256; ++i) {
        auto const c = default_color(i);
        set_color(i, c[0], c[1], c[2]);
        light_table[i] = static_cast<unsigned char>(i);
    }
}

cmp_writer& cmp_writer::set_magic(std::string const& new_magic) {
    if (new_magic.size() != 4) {
        throw std::invalid_argument("a CMP magic has four bytes");
    }
    magic = new_magic;
    return *this;
}

cmp_writer& cmp_writer::set_version(std::uint32_t new_version) {
    version = new_version;
    return *this;
}

cmp_writer& cmp_writer::set_unused(std::uint32_t word, unsigned char fill) {
    unused_word = word;
    unused_fill = fill;
    return *this;
}

cmp_writer& cmp_writer::set_tint(float red, float green, float blue) {
    tint[0] = red;
    tint[1] = green;
    tint[2] = blue;
    return *this;
}

cmp_writer& cmp_writer::set_color(unsigned int index, unsigned char red, unsigned char green,
                                  unsigned char blue) {
    // Index 256 maps to 768, one past the end, so at throws std::out_of_range before a byte
    // changes.
    palette.at(index * 3) = red;
    palette.at(index * 3 + 1) = green;
    palette.at(index * 3 + 2) = blue;
    return *this;
}

cmp_writer& cmp_writer::set_light_index(unsigned int index, unsigned char palette_index) {
    light_table.at(index) = palette_index;
    return *this;
}

cmp_writer& cmp_writer::set_light_table(unsigned char palette_index) {
    light_table.fill(palette_index);
    return *this;
}

cmp_writer& cmp_writer::append(std::string const& bytes) {
    extra += bytes;
    return *this;
}

std::string cmp_writer::build() const {
    std::string out = magic;
    put_u32(out, version);
    put_u32(out, unused_word);
    for (float channel : tint) {
        put_f32(out, channel);
    }
    // Magic, two words and three floats take 4 + 8 + 12 = 24 bytes, so 40 more put the palette at
    // 64.
    out.append(40, static_cast<char>(unused_fill));
    out.append(palette.begin(), palette.end());
    out.append(light_table.begin(), light_table.end());
    // The light table ends at 64 + 768 + 256 = 1088, where the extra bytes begin.
    return out + extra;
}

} // namespace tolm::writers
