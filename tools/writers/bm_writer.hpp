#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tolm::writers {

// Builds a BM bitmap: the 128-byte header ("BM  ", 8 unused bytes, palette
// flag at 12, cel count at 16, transparent value at 28, bits per pixel at 36,
// every other byte 0), the cels (width, height, pixels), then the 768-byte
// palette when one is set. Overrides let a test build malformed files.
class bm_writer {
public:
    explicit bm_writer(std::uint32_t bits_per_pixel = 8);

    // A cel of width x height pixels, each written as bits per pixel / 8
    // little-endian bytes.
    bm_writer& add_cel(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> const& pixels);
    // A cel header followed by the given bytes, whatever their number.
    bm_writer& add_raw_cel(std::uint32_t width, std::uint32_t height, std::string const& bytes);
    // Writes the palette after the cels and sets the palette flag to 2.
    bm_writer& set_palette(std::array<std::array<unsigned char, 3>, 256> const& palette);
    // Like set_palette, with entry i being (255 - i, i, 128).
    bm_writer& set_own_palette();

    bm_writer& set_magic(std::string const& magic);
    bm_writer& set_palette_flag(std::uint32_t flag);
    bm_writer& set_cel_count(std::uint32_t count);
    bm_writer& set_transparent(std::uint32_t value);
    bm_writer& set_bits_per_pixel(std::uint32_t bits);

    std::string build() const;

    static constexpr std::size_t header_size = 128;

    // The colour that set_own_palette gives an index.
    static std::array<unsigned char, 3> own_color(unsigned int index);

private:
    std::string magic = "BM  ";
    std::uint32_t bits_per_pixel;
    std::uint32_t palette_flag = 0;
    bool explicit_count = false;
    std::uint32_t cel_count = 0;
    std::uint32_t transparent = 0;
    std::string cels;
    std::uint32_t cels_written = 0;
    bool palette_written = false;
    std::string palette_bytes;
};

} // namespace tolm::writers
