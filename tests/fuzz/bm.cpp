// Reads arbitrary bytes as a BM bitmap, without GL: texture uploads answer no
// texture in the fuzz build.
#include "binary_loader.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/bitmap_loader.hpp"

using tolm::content::assets::bitmap;

namespace {

bool is_power_of_two_or_zero(int side) {
    return side >= 0 && (side & (side - 1)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::content::assets::colormap map;
    tolm::fuzz::load_bytes<bitmap>(
        tolm::content::loaders::bitmap_loader(map), "fuzz.bm", data, size, [](bitmap const& image) {
            // The texture covers the image, with power-of-two sides (0 for an empty side).
            for (auto const& cel : image.cels) {
                auto const& texture = cel.texture.get_size();
                if (!is_power_of_two_or_zero(texture.width()) || !is_power_of_two_or_zero(texture.height()) ||
                    texture.width() < cel.image_box.width() || texture.height() < cel.image_box.height() ||
                    texture.width() >= 2 * std::int64_t{cel.image_box.width()} + 1 ||
                    texture.height() >= 2 * std::int64_t{cel.image_box.height()} + 1) {
                    __builtin_trap();
                }
            }
        });
    return 0;
}
