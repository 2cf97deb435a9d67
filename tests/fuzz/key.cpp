// Loads arbitrary bytes as a KEY animation and checks that a loaded key has a
// finite, non-negative length.
#include "asset_file_system.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/loaders/animation_loader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::fuzz::asset_file_system files("3do/key/fuzz.key", data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    try {
        auto const& anim = manager.load<tolm::content::assets::animation>("fuzz.key");
        double const length = anim.frame_count / anim.frame_rate;
        if (!std::isfinite(length) || length < 0.0) {
            __builtin_trap();
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
