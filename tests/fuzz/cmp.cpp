// Reads arbitrary bytes as a CMP colormap.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/memory_file.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/colormap_loader.hpp"

#include <cstddef>
#include <cstdint>

namespace {

// Opens nothing: the loader never loads further assets.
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
    try {
        auto const result =
            tolm::content::loaders::colormap_loader().deserialize("fuzz.cmp", file, manager, report);
        auto const& map = dynamic_cast<tolm::content::assets::colormap const&>(*result);
        // Every light colour is some palette colour.
        for (auto const& light : map.light_palette) {
            bool found = false;
            for (auto const& entry : map.palette) {
                found = found || entry == light;
            }
            if (!found) {
                __builtin_trap();
            }
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
