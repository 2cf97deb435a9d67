#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tolm::writers {

// Builds a CMP colormap: "CMP ", version 30, an unused word, the tint, 40
// unused bytes, the 768-byte palette and the 256-byte first light table
// (1088 bytes), then any extra bytes. By default entry i of the palette is
// (i, 255 - i, i * 7 mod 256) and the light table is the identity.
class cmp_writer {
public:
    cmp_writer();

    cmp_writer& set_magic(std::string const& magic);
    cmp_writer& set_version(std::uint32_t version);
    // The word at offset 8 and the value of each byte from 24 to 63.
    cmp_writer& set_unused(std::uint32_t word, unsigned char fill);
    cmp_writer& set_tint(float red, float green, float blue);
    cmp_writer& set_color(unsigned int index, unsigned char red, unsigned char green, unsigned char blue);
    cmp_writer& set_light_index(unsigned int index, unsigned char palette_index);
    cmp_writer& set_light_table(unsigned char palette_index);
    // Bytes after the first light table (further tables).
    cmp_writer& append(std::string const& bytes);

    std::string build() const;

    static constexpr std::size_t size = 1088;

    // The default palette's colour of an index.
    static std::array<unsigned char, 3> default_color(unsigned int index);

private:
    std::string magic = "CMP ";
    std::uint32_t version = 30;
    std::uint32_t unused_word = 0;
    unsigned char unused_fill = 0;
    float tint[3] = {1.0f, 1.0f, 1.0f};
    std::array<unsigned char, 768> palette{};
    std::array<unsigned char, 256> light_table{};
    std::string extra;
};

} // namespace tolm::writers
