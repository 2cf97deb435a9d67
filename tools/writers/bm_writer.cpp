/*
 * Cels and palette are turned into bytes as they are added, while header values stay in members
 * until build writes them, so most calls can come in any order. Two orders matter: add_cel takes
 * its pixel size from the depth in force at the call, and set_palette replaces a flag given
 * earlier. build changes no member, so it can be called again after further adds.
 */
#include "writers/bm_writer.hpp"
#include "writers/little_endian_bytes.hpp"

#include <stdexcept>

namespace tolm::writers {

namespace {

// Overwrites four bytes in place through a temporary word, so the string must already reach offset
// + 4; build sees to that by resizing first.
void put_at(std::string& out, std::size_t offset, std::uint32_t value) {
    std::string word;
    put_u32(word, value);
    out.replace(offset, 4, word);
}

} // namespace

std::array<unsigned char, 3> bm_writer::own_color(unsigned int index) {
    return {static_cast<unsigned char>(255 - index), static_cast<unsigned char>(index), 128};
}

bm_writer::bm_writer(std::uint32_t bits_per_pixel) : bits_per_pixel(bits_per_pixel) {}

bm_writer& bm_writer::add_cel(std::uint32_t width, std::uint32_t height,
                              std::vector<std::uint32_t> const& pixels) {
    // Widening one factor first keeps the product from wrapping at 32 bits where std::size_t is
    // wider.
    if (pixels.size() != std::size_t{width} * height) {
        throw std::invalid_argument("a cel has width x height pixels");
    }
    std::string bytes;
    for (std::uint32_t pixel : pixels) {
        if (bits_per_pixel == 16) {
            put_u16(bytes, static_cast<std::uint16_t>(pixel));
        } else {
            // Every depth but 16 lands here and keeps only the low byte, so pixel 0x1FF is stored
            // as 0xFF.
            bytes.push_back(static_cast<char>(pixel));
        }
    }
    return add_raw_cel(width, height, bytes);
}

bm_writer& bm_writer::add_raw_cel(std::uint32_t width, std::uint32_t height, std::string const& bytes) {
    put_u32(cels, width);
    put_u32(cels, height);
    cels += bytes;
    ++cels_written;
    return *this;
}

bm_writer& bm_writer::set_palette(std::array<std::array<unsigned char, 3>, 256> const& palette) {
    palette_bytes.clear();
    for (auto const& entry : palette) {
        palette_bytes.append(entry.begin(), entry.end());
    }
    palette_written = true;
    palette_flag = 2;
    return *this;
}

bm_writer& bm_writer::set_own_palette() {
    std::array<std::array<unsigned char, 3>, 256> palette;
    for (unsigned int i = 0; i < 256; ++i) {
        palette[i] = own_color(i);
    }
    return set_palette(palette);
}

bm_writer& bm_writer::set_magic(std::string const& new_magic) {
    if (new_magic.size() != 4) {
        throw std::invalid_argument("a BM magic has four bytes");
    }
    magic = new_magic;
    return *this;
}

bm_writer& bm_writer::set_palette_flag(std::uint32_t flag) {
    palette_flag = flag;
    return *this;
}

bm_writer& bm_writer::set_cel_count(std::uint32_t count) {
    explicit_count = true;
    cel_count = count;
    return *this;
}

bm_writer& bm_writer::set_transparent(std::uint32_t value) {
    transparent = value;
    return *this;
}

bm_writer& bm_writer::set_bits_per_pixel(std::uint32_t bits) {
    bits_per_pixel = bits;
    return *this;
}

std::string bm_writer::build() const {
    std::string out = magic;
    // The magic is always four bytes, so this zeroes bytes 4 to 127.
    out.resize(header_size, '\0');
    put_at(out, 12, palette_flag);
    put_at(out, 16, explicit_count ? cel_count : cels_written);
    put_at(out, 28, transparent);
    put_at(out, 36, bits_per_pixel);
    out += cels;
    if (palette_written) {
        out += palette_bytes;
    }
    return out;
}

} // namespace tolm::writers
