/*
 * Decodes a CMP file into a tint, a palette and a light palette, reading front to back with no
 * seeking. A wrong magic or version stops the load before anything is stored. The light table
 * holds palette indices, so it can be resolved only after the palette is converted.
 */
#include "game/content/loaders/colormap_loader.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/corrupt_file.hpp"
#include "game/content/loaders/little_endian.hpp"
#include "game/content/loaders/pixels.hpp"

#include <array>
#include <cstring>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const colormap_loader::asset_root_path = {"misc/cmp"};

namespace {

constexpr char const* stage = "ColormapLoader::Deserialize";

constexpr std::uint32_t cmp_version = 30;

} // namespace

std::unique_ptr<asset> colormap_loader::deserialize(boost::filesystem::path const& filename,
                                                    io::read_only_file& file, content_manager&,
                                                    diagnostics::report& report) {
    auto result = std::make_unique<assets::colormap>();

    // Filled in three reads of 4, 4 and 56 bytes, so an index into it is also the offset in the
    // file.
    std::array<unsigned char, 64> header;
    file.read(header.data(), 4);
    if (std::memcmp(header.data(), "CMP ", 4) != 0) {
        throw corrupt_file(report, stage, filename);
    }
    file.read(&header[4], 4);
    if (get_u32(&header[4]) != cmp_version) {
        throw corrupt_file(report, stage, filename);
    }

    // The word at 8 and the 40 bytes from 24 carry nothing used here. They are
    // read rather than skipped so that any file ending early fails alike.
    file.read(&header[8], 56);
    result->tint = math::vector<3, float>(get_f32(&header[12]), get_f32(&header[16]), get_f32(&header[20]));

    stored_palette palette;
    file.read(palette.data(), palette.size());
    result->palette = palette_from_bytes(palette);

    std::array<unsigned char, 256> light_table;
    file.read(light_table.data(), light_table.size());
    for (std::size_t i = 0; i < 256; ++i) {
        // If light_table[5] is 40, light_palette[5] becomes a copy of palette[40]. A byte index
        // always lies within 0 to 255.
        result->light_palette[i] = result->palette[light_table[i]];
    }

    return result;
}

} // namespace tolm::content::loaders
