// Reads arbitrary bytes as a BM bitmap, without GL: texture uploads answer no
// texture in the fuzz build.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/memory_file.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/bitmap_loader.hpp"

#include <cstddef>
#include <cstdint>

namespace {

class no_file_system : public tolm::io::file_system {
public:
    std::unique_ptr<tolm::io::read_only_file> open(boost::filesystem::path const&) const override {
        return nullptr;
    }
};

// The texture covers the image, with power-of-two sides (0 for an empty side).
bool is_power_of_two_or_zero(int side) {
    return side >= 0 && (side & (side - 1)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::io::memory_file file;
    file.write(data, static_cast<unsigned int>(size));
    file.set_position(0);

    tolm::diagnostics::stored_report report;
    no_file_system files;
    tolm::content::content_manager manager(report, files);
    tolm::content::assets::colormap map;
    try {
        auto const result =
            tolm::content::loaders::bitmap_loader(map).deserialize("fuzz.bm", file, manager, report);
        auto const& image = dynamic_cast<tolm::content::assets::bitmap const&>(*result);
        for (auto const& cel : image.cels) {
            auto const& texture = cel.texture.get_size();
            if (!is_power_of_two_or_zero(texture.width()) || !is_power_of_two_or_zero(texture.height()) ||
                texture.width() < cel.image_box.width() || texture.height() < cel.image_box.height() ||
                texture.width() >= 2 * std::int64_t{cel.image_box.width()} + 1 ||
                texture.height() >= 2 * std::int64_t{cel.image_box.height()} + 1) {
                __builtin_trap();
            }
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
