#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolm::writers {

// Builds a MAT material: the 76-byte header ("MAT ", version 50, type at 8,
// record count at 12, second transparent index at 20, bits per pixel 8 at 24,
// every other byte 0), then the colour records (24 bytes, index at 4) or the
// texture records (40 bytes, transparent index at 4) followed by the textures
// (24-byte header: width, height, transparency flag, 8 zero bytes, mipmap
// count; then level 0 and the smaller levels). A texture's smaller levels are
// filled with the byte 0xEE, halving the sides by an arithmetic shift.
class mat_writer {
public:
    // A colour material (type 0) or a texture material (type 2) by the first
    // add; set_type overrides it.
    mat_writer& add_color(std::uint32_t index_word);
    // A texture whose level 0 holds the given indices, row after row.
    mat_writer& add_texture(std::int32_t width, std::int32_t height,
                            std::vector<unsigned char> const& indices, std::int32_t mipmap_count = 1,
                            std::uint32_t transparency_flag = 0, std::uint32_t transparent_index = 0);
    // A texture header and record followed by the given bytes, whatever
    // their number.
    mat_writer& add_raw_texture(std::int32_t width, std::int32_t height, std::int32_t mipmap_count,
                                std::string const& bytes);

    mat_writer& set_magic(std::string const& magic);
    mat_writer& set_version(std::uint32_t version);
    mat_writer& set_type(std::int32_t type);
    mat_writer& set_record_count(std::int32_t count);
    mat_writer& set_second_transparent(std::uint32_t index);
    mat_writer& set_bits_per_pixel(std::uint32_t bits);

    std::string build() const;

    static constexpr std::size_t header_size = 76;

private:
    std::string magic = "MAT ";
    std::uint32_t version = 50;
    bool type_set = false;
    std::int32_t type = 0;
    bool explicit_count = false;
    std::int32_t record_count = 0;
    std::uint32_t second_transparent = 0;
    std::uint32_t bits_per_pixel = 8;
    std::string records;
    std::string textures;
    std::int32_t records_written = 0;
};

} // namespace tolm::writers
