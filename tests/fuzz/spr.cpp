// Loads arbitrary bytes as an SPR sprite; the material it names is answered
// with a material without cels.
#include "asset_file_system.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/sprite_loader.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

// Hands the bytes to the sprite loader as misc/spr/fuzz.spr and traps if a load that returns
// normally yields a sprite without a material.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::fuzz::asset_file_system files("misc/spr/fuzz.spr", data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    // Passed on by std::cref, so it has to live until the load is over.
    tolm::content::assets::colormap const palette{};
    try {
        auto const& spr = manager.load<tolm::content::assets::sprite>("fuzz.spr", std::cref(palette));
        // Throwing a tolm exception is an accepted answer to bad bytes; returning a sprite with a
        // null material is not.
        if (spr.material == nullptr) {
            __builtin_trap();
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
