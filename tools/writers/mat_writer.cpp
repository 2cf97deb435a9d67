/*
 * Fixed-size records go to one string, and the headers and pixels of textures to another. Keeping
 * them apart lets build place all records before the first texture, although a texture add writes
 * to both. The first add picks the material type unless set_type came before, and later adds of
 * the other kind leave it as it is.
 */
#include "writers/mat_writer.hpp"
#include "writers/little_endian_bytes.hpp"

#include <stdexcept>

namespace tolm::writers {

mat_writer& mat_writer::add_color(std::uint32_t index_word) {
    if (!type_set) {
        type_set = true;
        type = 0;
    }
    put_u32(records, 0);
    put_u32(records, index_word);
    // Completes the 24-byte record: 4 + 4 + 16.
    records.append(16, '\0');
    ++records_written;
    return *this;
}

mat_writer& mat_writer::add_texture(std::int32_t width, std::int32_t height,
                                    std::vector<unsigned char> const& indices, std::int32_t mipmap_count,
                                    std::uint32_t transparency_flag, std::uint32_t transparent_index) {
    // The signs are tested first because a negative side would turn into a huge value when cast to
    // std::size_t.
    if (width < 0 || height < 0 || indices.size() != std::size_t(width) * std::size_t(height)) {
        throw std::invalid_argument("level 0 has width x height indices");
    }
    if (!type_set) {
        type_set = true;
        type = 2;
    }
    put_u32(records, 0);
    put_u32(records, transparent_index);
    records.append(32, '\0');
    ++records_written;

    put_i32(textures, width);
    put_i32(textures, height);
    put_u32(textures, transparency_flag);
    textures.append(8, '\0');
    put_i32(textures, mipmap_count);
    textures.append(indices.begin(), indices.end());
    std::int32_t w = width;
    std::int32_t h = height;
    // The loop stops once a side reaches 0, even if the mipmap_count in the header is higher. A 4
    // x 2 texture with a count of 5 gets 8 bytes for level 0, 2 for the 2 x 1 level and none for
    // the 1 x 0 level, and ends there.
    for (std::int32_t k = 1; k < mipmap_count && w > 0 && h > 0; ++k) {
        w >>= 1;
        h >>= 1;
        textures.append(std::size_t(w) * std::size_t(h), static_cast<char>(0xEE));
    }
    return *this;
}

mat_writer& mat_writer::add_raw_texture(std::int32_t width, std::int32_t height, std::int32_t mipmap_count,
                                        std::string const& bytes) {
    if (!type_set) {
        type_set = true;
        type = 2;
    }
    put_u32(records, 0);
    put_u32(records, 0);
    records.append(32, '\0');
    ++records_written;

    put_i32(textures, width);
    put_i32(textures, height);
    put_u32(textures, 0);
    textures.append(8, '\0');
    put_i32(textures, mipmap_count);
    textures += bytes;
    return *this;
}

mat_writer& mat_writer::set_magic(std::string const& new_magic) {
    if (new_magic.size() != 4) {
        throw std::invalid_argument("a MAT magic has four bytes");
    }
    magic = new_magic;
    return *this;
}

mat_writer& mat_writer::set_version(std::uint32_t new_version) {
    version = new_version;
    return *this;
}

mat_writer& mat_writer::set_type(std::int32_t new_type) {
    type_set = true;
    type = new_type;
    return *this;
}

mat_writer& mat_writer::set_record_count(std::int32_t count) {
    explicit_count = true;
    record_count = count;
    return *this;
}

mat_writer& mat_writer::set_second_transparent(std::uint32_t index) {
    second_transparent = index;
    return *this;
}

mat_writer& mat_writer::set_bits_per_pixel(std::uint32_t bits) {
    bits_per_pixel = bits;
    return *this;
}

std::string mat_writer::build() const {
    std::string out = magic;
    put_u32(out, version);
    put_i32(out, type);
    put_i32(out, explicit_count ? record_count : records_written);
    put_u32(out, 0);
    put_u32(out, second_transparent);
    put_u32(out, bits_per_pixel);
    // Seven 4-byte fields come before, so 28 + 48 gives the 76-byte header.
    out.append(48, '\0');
    return out + records + textures;
}

} // namespace tolm::writers
