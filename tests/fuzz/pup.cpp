// Loads arbitrary bytes as a PUP puppet; the keys it names are answered with
// a small animation.
#include "asset_file_system.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/content/loaders/puppet_loader.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::fuzz::asset_file_system files("misc/pup/fuzz.pup", data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    try {
        auto const& pup = manager.load<tolm::content::assets::puppet>("fuzz.pup");
        // Every filled slot points at a loaded animation with a usable rate.
        for (auto const& mode : pup.modes) {
            for (auto const& slot : mode) {
                if (slot.animation != nullptr && !(slot.animation->frame_rate > 0.0)) {
                    __builtin_trap();
                }
            }
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
