// Reads arbitrary bytes as a MAT material, without GL: texture uploads answer
// no texture in the fuzz build.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/memory_file.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/loaders/material_loader.hpp"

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
            tolm::content::loaders::material_loader(map).deserialize("fuzz.mat", file, manager, report);
        auto const& mat = dynamic_cast<tolm::content::assets::material const&>(*result);
        // A material with cels has a size that can be divided by.
        if (mat.cels.empty() != (mat.size.width() == 0 && mat.size.height() == 0) ||
            (!mat.cels.empty() && (mat.size.width() <= 0 || mat.size.height() <= 0))) {
            __builtin_trap();
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
