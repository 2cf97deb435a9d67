/*
 * Builds a font from a header, a list of character ranges and a bitmap that follows them in the
 * same file. The range entries are collected first, because turning their pixel positions into
 * texture coordinates needs the height and texture size of the bitmap, which is read after them.
 * The steps therefore have to keep the order of the file: each one starts where the last stopped
 * reading.
 */
#include "game/content/loaders/sfont_loader.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/sfont.hpp"
#include "game/content/loaders/bitmap_loader.hpp"
#include "game/content/loaders/corrupt_file.hpp"
#include "game/content/loaders/little_endian.hpp"

#include <array>
#include <cstring>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const sfont_loader::asset_root_path = {"ui/sft"};

namespace {

constexpr char const* stage = "sfont_loader::deserialize";

constexpr std::size_t header_size = 40;
constexpr std::size_t range_count_offset = 20;
// Two 32-bit integers, x and then width; the character code is not stored but follows from the
// entry's place in its range.
constexpr std::size_t entry_size = 8;

// One character's entry, as read.
struct glyph_entry {
    char character;
    std::int32_t x;
    std::int32_t width;
};

} // namespace

// Each constructor sets one of the two palette pointers and leaves the other null; deserialize
// chooses by that. The palette is not copied and has to outlive the loader.
sfont_loader::sfont_loader(assets::colormap const& colormap) : palette_colormap(&colormap) {}

sfont_loader::sfont_loader(assets::bitmap const& bitmap) : palette_bitmap(&bitmap) {}

float texture_coordinate(std::int64_t pixel, float side) {
    return side == 0.0f ? 0.0f : static_cast<float>(pixel) / side;
}

std::unique_ptr<asset> sfont_loader::deserialize(boost::filesystem::path const& filename,
                                                 io::read_only_file& file, content_manager& manager,
                                                 diagnostics::report& report) {
    auto result = std::make_unique<assets::sfont>();

    std::array<unsigned char, header_size> header;
    file.read(header.data(), header.size());
    if (std::memcmp(header.data(), "SFNT", 4) != 0) {
        throw corrupt_file(report, stage, filename);
    }
    std::uint32_t const range_count = get_u32(&header[range_count_offset]);

    // Codes are counted in 32 bits so that a range ending at 65535 ends. A
    // range's entries are checked against the bytes left before they are read.
    std::vector<glyph_entry> entries;
    std::vector<unsigned char> block;
    for (std::uint32_t r = 0; r < range_count; ++r) {
        std::uint32_t const first = read_u16(file);
        std::uint32_t const last = read_u16(file);
        // A reversed range has no entries and no bytes to skip. It must not reach the unsigned
        // subtraction below, where 5 to 3 would wrap to 4294967295 entries.
        if (first > last) {
            continue;
        }
        // The range 32 to 126 gives 95 entries, or 760 bytes.
        std::uint64_t const block_size = std::uint64_t{last - first + 1} * entry_size;
        if (block_size > bytes_left(file)) {
            throw io::file_read_exception();
        }
        block.resize(static_cast<std::size_t>(block_size));
        file.read(block.data(), static_cast<unsigned int>(block.size()));
        for (std::uint32_t code = first; code <= last; ++code) {
            unsigned char const* entry = &block[(code - first) * entry_size];
            // Only the low byte of the code is kept, so 0x41 and 0x141 become the same character;
            // try_emplace below then keeps the one read first.
            entries.push_back(
                glyph_entry{static_cast<char>(code & 0xFF), get_i32(entry), get_i32(entry + 4)});
        }
    }

    bitmap_loader image_loader =
        palette_colormap != nullptr ? bitmap_loader(*palette_colormap) : bitmap_loader(*palette_bitmap);
    result->bitmap_asset = image_loader.deserialize(filename, file, manager, report);
    // A typed view of the object that bitmap_asset holds, valid only as long as that object lives.
    result->bitmap = dynamic_cast<assets::bitmap const*>(result->bitmap_asset.get());
    if (result->bitmap == nullptr) {
        throw corrupt_file(report, stage, filename);
    }

    // A bitmap without cels gives a font of height 0 whose glyphs have empty
    // texture boxes.
    float texture_width = 0.0f;
    float texture_height = 0.0f;
    if (!result->bitmap->cels.empty()) {
        auto const& cel = result->bitmap->cels.front();
        result->height = cel.image_box.height();
        texture_width = static_cast<float>(cel.texture.get_size().width());
        texture_height = static_cast<float>(cel.texture.get_size().height());
    }

    float const bottom = texture_coordinate(result->height, texture_height);
    for (auto const& entry : entries) {
        assets::glyph glyph;
        glyph.pixel_box = math::box<2, int>({0, 0}, {entry.width, result->height});
        // The right edge is summed in 64 bits because x + width could overflow an int. With x 16
        // and width 8 on a texture 64 wide, the box runs from 0.25 to 0.375.
        glyph.texture_box = math::box<2, float>(
            {texture_coordinate(entry.x, texture_width), 0.0f},
            {texture_coordinate(std::int64_t{entry.x} + entry.width, texture_width), bottom});
        result->glyphs.try_emplace(entry.character, glyph);
    }

    return result;
}

} // namespace tolm::content::loaders
