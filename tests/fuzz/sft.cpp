// Reads arbitrary bytes as an SFT font and asks it for every character,
// without GL: texture uploads answer no texture in the fuzz build.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/memory_file.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/sfont.hpp"
#include "game/content/loaders/sfont_loader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

class no_file_system : public tolm::io::file_system {
public:
    std::unique_ptr<tolm::io::read_only_file> open(boost::filesystem::path const&) const override {
        return nullptr;
    }
};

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
            tolm::content::loaders::sfont_loader(map).deserialize("fuzz.sft", file, manager, report);
        auto const& font = dynamic_cast<tolm::content::assets::sfont const&>(*result);
        (void)font.get_texture().get_id();
        for (int c = -128; c < 128; ++c) {
            auto const& glyph = font.get_glyph(static_cast<char>(c));
            if ((!font.glyphs.empty() && glyph.pixel_box.height() != font.line_height()) ||
                std::isnan(glyph.texture_box.min.x()) || std::isnan(glyph.texture_box.max.x()) ||
                std::isnan(glyph.texture_box.max.y())) {
                __builtin_trap();
            }
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
