/*
 * Turns a MAT stream into a material whose cels each own two GL textures, one coloured by the
 * palette and one by the light palette. deserialize reads front to back: magic, version and
 * header, then either colour records, which become flat squares, or a block of texture records
 * followed by each cel's header, pixels and smaller levels. Both branches end in make_cel, which
 * uploads through LoadMaterialFromMemory. Bad input leaves by exception, and the cels made so far
 * go with the unfinished result.
 */
#include "game/content/loaders/material_loader.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/loaders/corrupt_file.hpp"
#include "game/content/loaders/little_endian.hpp"
#include "game/content/loaders/pixels.hpp"
#include "game/content/loaders/texture_upload.hpp"

#include <array>
#include <boost/format.hpp>
#include <cstring>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const material_loader::asset_root_path = {"mat", "3do/mat"};

namespace {

constexpr char const* stage = "material_loader::deserialize";

constexpr std::uint32_t mat_version = 50;
constexpr std::int32_t color_material = 0;
constexpr std::int32_t texture_material = 2;

// Header fields, as offsets into the 68 bytes after the version.
constexpr std::size_t type_offset = 8 - 8;
// File positions less the 8 bytes of magic and version read before the header, so the record count
// at file byte 12 is at header[4].
constexpr std::size_t record_count_offset = 12 - 8;
constexpr std::size_t second_transparent_offset = 20 - 8;
constexpr std::size_t bits_per_pixel_offset = 24 - 8;

constexpr std::size_t color_record_size = 24;
constexpr std::size_t texture_record_size = 40;
constexpr std::size_t texture_header_size = 24;

// A colour cel's side.
constexpr int color_side = 16;

// The cel of an index image of the given size: its diffuse image, built by
// the caller, and its light image through the light palette, opaque. Both
// images exist before either is uploaded, so no texture is left unowned;
// a failed append destroys the cel and with it its textures.
assets::material_cel make_cel(rgba_image const& diffuse, unsigned char const* indices,
                              math::box<2, int> const& size, assets::color_palette const& light_palette) {
    // RGBA takes four bytes a pixel: the 1024 bytes of a colour cel's diffuse image stand for 256
    // indices, and indices must hold at least that many.
    rgba_image const light = indexed_to_rgba(indices, diffuse.size() / 4, light_palette);
    auto const width = static_cast<unsigned int>(size.width());
    auto const height = static_cast<unsigned int>(size.height());
    unsigned int const diffuse_name = LoadMaterialFromMemory(width, height, diffuse.data());
    unsigned int const light_name = LoadMaterialFromMemory(width, height, light.data());
    return assets::material_cel(diffuse_name, light_name, size);
}

} // namespace

// Only a reference is kept, so the colormap must outlive the loader.
material_loader::material_loader(assets::colormap const& colormap) : colormap(colormap) {}

std::unique_ptr<asset> material_loader::deserialize(boost::filesystem::path const& filename,
                                                    io::read_only_file& file, content_manager&,
                                                    diagnostics::report& report) {
    auto result = std::make_unique<assets::material>();
    std::array<unsigned char, 4> magic;
    file.read(magic.data(), magic.size());
    // The array has no terminating zero, so the four bytes are compared as memory, the trailing
    // space included.
    if (std::memcmp(magic.data(), "MAT ", 4) != 0) {
        throw corrupt_file(report, stage, filename);
    }
    if (read_u32(file) != mat_version) {
        throw corrupt_file(report, stage, filename);
    }

    std::array<unsigned char, 68> header;
    file.read(header.data(), header.size());
    std::int32_t const type = get_i32(&header[type_offset]);
    std::int32_t const record_count = get_i32(&header[record_count_offset]);
    std::uint32_t const second_transparent = get_u32(&header[second_transparent_offset]);
    std::uint32_t const bits_per_pixel = get_u32(&header[bits_per_pixel_offset]);
    // Everything below counts one byte per pixel, as the pixel_count check does, so no other depth
    // can pass.
    if (bits_per_pixel != 8) {
        report.add_error(stage, (boost::format("%d bit materials not supported") % bits_per_pixel).str(),
                         diagnostics::error_location(filename, 0, 0, 0, 0));
        throw io::file_corrupt_exception();
    }

    auto const& palette = colormap.palette;
    auto const& light_palette = colormap.light_palette;

    // A type that is neither of the two, or a texture material with no records, gives a material
    // without cels rather than an error.
    if (type == color_material) {
        math::box<2, int> const cel_size({0, 0}, {color_side, color_side});
        for (std::int32_t i = 0; i < record_count; ++i) {
            std::array<unsigned char, color_record_size> record;
            file.read(record.data(), record.size());
            std::array<unsigned char, color_side * color_side> indices;
            // One palette index, byte 4 of the record, fills all 256 pixels.
            indices.fill(record[4]);

            rgba_image const diffuse = indexed_to_rgba(indices.data(), indices.size(), palette);
            result->cels.push_back(make_cel(diffuse, indices.data(), cel_size, light_palette));
            result->size = cel_size;
        }
    } else if (type == texture_material && record_count != 0) {
        if (record_count < 0) {
            throw corrupt_file(report, stage, filename);
        }
        // Checked before the vector is sized, so a false count cannot ask for memory the file
        // could not fill. The product is taken in 64 bits and cannot wrap; three records need 120
        // bytes.
        if (std::uint64_t{static_cast<std::uint32_t>(record_count)} * texture_record_size >
            bytes_left(file)) {
            throw io::file_read_exception();
        }
        // The records of all cels come before the first texture header, so their transparent
        // indices are kept here and matched to the cels by position.
        std::vector<std::uint32_t> transparent(static_cast<std::size_t>(record_count));
        for (auto& index : transparent) {
            std::array<unsigned char, texture_record_size> record;
            file.read(record.data(), record.size());
            index = get_u32(&record[4]);
        }

        for (std::int32_t i = 0; i < record_count; ++i) {
            std::array<unsigned char, texture_header_size> texture_header;
            file.read(texture_header.data(), texture_header.size());
            std::int32_t width = get_i32(&texture_header[0]);
            std::int32_t height = get_i32(&texture_header[4]);
            bool const has_transparency = get_u32(&texture_header[8]) != 0;
            std::int32_t const mipmap_count = get_i32(&texture_header[20]);
            // A cel without pixels would leave a size of zero for users to
            // divide by; negative sides have no meaning.
            if (width <= 0 || height <= 0) {
                throw corrupt_file(report, stage, filename);
            }
            // Set anew for each cel, so the material ends up with the size of its last one.
            result->size = math::box<2, int>({0, 0}, {width, height});

            // Both sides are positive 32-bit values here, so the product stays below 2^62.
            std::uint64_t const pixel_count = std::uint64_t(width) * std::uint64_t(height);
            if (pixel_count > bytes_left(file)) {
                throw io::file_read_exception();
            }
            std::vector<unsigned char> indices(static_cast<std::size_t>(pixel_count));
            file.read(indices.data(), static_cast<unsigned int>(indices.size()));

            rgba_image diffuse = indexed_to_rgba(indices.data(), indices.size(), palette);
            // Matched on the raw indices, not on colours, since two palette entries may hold the
            // same colour. One index belongs to this cel, the other to the whole file.
            if (has_transparency) {
                make_transparent(diffuse, indices.data(), transparent[static_cast<std::size_t>(i)],
                                 second_transparent);
            }
            result->cels.push_back(make_cel(diffuse, indices.data(), result->size, light_palette));

            // The file's own smaller levels are skipped; the GL builds the chain.
            // Once a side reaches 0 every further level is empty.
            for (std::int32_t k = 1; k < mipmap_count; ++k) {
                // mipmap_count includes the full-size level, hence k from 1. A 64 by 32 cel with a
                // count of 4 skips 32 by 16, 16 by 8 and 8 by 4, in all 672 bytes, to reach the
                // next texture header.
                width >>= 1;
                height >>= 1;
                if (width == 0 || height == 0) {
                    break;
                }
                std::uint64_t const level_size = std::uint64_t(width) * std::uint64_t(height);
                // Checked here as well: not every file refuses a seek past its end.
                if (level_size > bytes_left(file)) {
                    throw io::file_seek_exception();
                }
                file.seek(static_cast<int>(level_size));
            }
        }
    }

    return result;
}

unsigned int LoadMaterialFromMemory(unsigned int width, unsigned int height, unsigned char const* rgba) {
    return upload_rgba_texture(static_cast<int>(width), static_cast<int>(height), rgba, true);
}

} // namespace tolm::content::loaders
