/*
 * Decodes a BM file and uploads each of its cels as an RGBA texture, so it needs a current GL
 * context. Reading comes first: header, all cels, then the palette if the file has one. Only then
 * are the 256 colours looked up through get_palette_color and the cels converted, padded and
 * uploaded. The two palette pointers are the loader's shared state; deserialize redirects them
 * when the file brings its own palette.
 */
#include "game/content/loaders/bitmap_loader.hpp"
#include "base/io/exception.hpp"
#include "game/content/loaders/corrupt_file.hpp"
#include "game/content/loaders/little_endian.hpp"
#include "game/content/loaders/pixels.hpp"
#include "game/content/loaders/texture_upload.hpp"

#include <array>
#include <cstring>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const bitmap_loader::asset_root_path = {"ui/bm"};

namespace {

constexpr char const* stage = "bitmap_loader::deserialize";

// Header fields, as offsets into the 124 bytes after the magic.
constexpr std::size_t palette_flag_offset = 12 - 4;
// The first number counts from the start of the file and the 4 takes off the magic: the cel count
// at file byte 16 is found at header[12].
constexpr std::size_t cel_count_offset = 16 - 4;
constexpr std::size_t transparent_offset = 28 - 4;
constexpr std::size_t bits_per_pixel_offset = 36 - 4;

constexpr std::uint32_t has_palette = 2;

// A cel as read, before conversion: bytes or little-endian words.
struct raw_cel {
    std::uint32_t width;
    std::uint32_t height;
    // Holds width * height * bytes per pixel bytes, row padding not being expected.
    std::vector<unsigned char> pixels;
};

} // namespace

// Only the address is kept, so the colormap must outlive the load. The same holds for the bitmap
// below.
bitmap_loader::bitmap_loader(assets::colormap const& colormap) : palette_colormap(&colormap) {}

bitmap_loader::bitmap_loader(assets::bitmap const& bitmap) : palette_bitmap(&bitmap) {}

// The colormap wins when both pointers are set. The index needs no range check, since an unsigned
// char cannot exceed 255.
assets::color bitmap_loader::get_palette_color(unsigned char index) const {
    if (palette_colormap != nullptr) {
        return palette_colormap->palette[index];
    }
    if (palette_bitmap != nullptr) {
        return palette_bitmap->palette[index];
    }
    return assets::color();
}

std::unique_ptr<asset> bitmap_loader::deserialize(boost::filesystem::path const& filename,
                                                  io::read_only_file& file, content_manager&,
                                                  diagnostics::report& report) {
    auto result = std::make_unique<assets::bitmap>();

    std::array<unsigned char, 4> magic;
    file.read(magic.data(), magic.size());
    if (std::memcmp(magic.data(), "BM  ", 4) != 0) {
        throw corrupt_file(report, stage, filename);
    }

    std::array<unsigned char, 124> header;
    file.read(header.data(), header.size());
    std::uint32_t const palette_flag = get_u32(&header[palette_flag_offset]);
    std::uint32_t const cel_count = get_u32(&header[cel_count_offset]);
    std::uint32_t const transparent = get_u32(&header[transparent_offset]);
    std::uint32_t const bits_per_pixel = get_u32(&header[bits_per_pixel_offset]);

    if (palette_flag == has_palette) {
        // The colormap has to be cleared because get_palette_color asks it first. The result's
        // palette is still unfilled here, which is fine as no colour is looked up until it has
        // been read. Afterwards the pointer still refers to the returned bitmap, so the loader
        // should not be used again.
        palette_colormap = nullptr;
        palette_bitmap = result.get();
    }
    if (bits_per_pixel != 8 && bits_per_pixel != 16) {
        throw corrupt_file(report, stage, filename);
    }
    // Either 1 or 2 after the check above, which lets the conversion below treat everything but 1
    // as 16-bit.
    std::uint32_t const bytes_per_pixel = bits_per_pixel / 8;

    // Every cel is read before any is converted: the palette follows them.
    // Pixel blocks are checked against the bytes left before they are
    // allocated, so the list never outgrows the file.
    std::vector<raw_cel> raw_cels;
    for (std::uint32_t i = 0; i < cel_count; ++i) {
        raw_cel cel;
        cel.width = read_u32(file);
        cel.height = read_u32(file);
        if (cel.width > max_texture_side || cel.height > max_texture_side) {
            throw corrupt_file(report, stage, filename);
        }
        // Widened before multiplying so that the product cannot wrap in 32 bits.
        std::uint64_t const pixel_count = std::uint64_t{cel.width} * cel.height;
        // Divides the bytes left instead of multiplying the count. With 101 bytes left at 2 bytes
        // per pixel, 50 pixels fit, so a 10 by 6 cel is refused before its buffer is allocated.
        if (pixel_count > bytes_left(file) / bytes_per_pixel) {
            throw io::file_read_exception();
        }
        cel.pixels.resize(static_cast<std::size_t>(pixel_count * bytes_per_pixel));
        file.read(cel.pixels.data(), static_cast<unsigned int>(cel.pixels.size()));
        raw_cels.push_back(std::move(cel));
    }

    if (palette_flag == has_palette) {
        stored_palette palette;
        file.read(palette.data(), palette.size());
        result->palette = palette_from_bytes(palette);
    }

    assets::color_palette colors;
    // Looked up once per index rather than once per pixel; must stay after the file's palette has
    // been stored.
    for (std::size_t i = 0; i < 256; ++i) {
        colors[i] = get_palette_color(static_cast<unsigned char>(i));
    }

    result->cels.reserve(raw_cels.size());
    for (auto const& cel : raw_cels) {
        std::size_t const pixel_count = std::size_t{cel.width} * cel.height;
        rgba_image image;
        if (bytes_per_pixel == 1) {
            image = indexed_to_rgba(cel.pixels.data(), pixel_count, colors);
            // Works from the stored indices, because two palette entries may share a colour and
            // the RGBA image can no longer tell them apart.
            make_transparent(image, cel.pixels.data(), transparent, transparent);
        } else {
            std::vector<std::uint16_t> words(pixel_count);
            for (std::size_t p = 0; p < pixel_count; ++p) {
                // Joins the bytes low one first, whatever the machine's byte order: 0x34 0x12
                // gives 0x1234.
                words[p] = get_u16(&cel.pixels[p * 2]);
            }
            image = rgb565_to_rgba(words.data(), pixel_count, transparent);
        }

        // A 640 by 480 cel gets a 1024 by 512 texture. The cel records both sizes, first the box
        // of the whole texture and then the box of the part that holds the picture, here 640 by
        // 480.
        std::uint32_t const texture_width = next_power_of_two(cel.width);
        std::uint32_t const texture_height = next_power_of_two(cel.height);
        rgba_image const texture = pad_image(image, cel.width, cel.height, texture_width, texture_height);
        unsigned int const name = load_bitmap_from_memory(static_cast<int>(texture_width),
                                                          static_cast<int>(texture_height), texture.data());
        result->cels.emplace_back(
            name,
            math::box<2, int>({0, 0}, {static_cast<int>(texture_width), static_cast<int>(texture_height)}),
            math::box<2, int>({0, 0}, {static_cast<int>(cel.width), static_cast<int>(cel.height)}));
    }

    return result;
}

unsigned int load_bitmap_from_memory(int width, int height, unsigned char const* rgba) {
    return upload_rgba_texture(width, height, rgba, false);
}

} // namespace tolm::content::loaders
