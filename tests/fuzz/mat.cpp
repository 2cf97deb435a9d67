// Reads arbitrary bytes as a MAT material, without GL: texture uploads answer
// no texture in the fuzz build.
#include "binary_loader.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/loaders/material_loader.hpp"

using tolm::content::assets::material;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::content::assets::colormap map;
    tolm::fuzz::load_bytes<material>(
        tolm::content::loaders::material_loader(map), "fuzz.mat", data, size, [](material const& mat) {
            // A material with cels has a size that can be divided by.
            if (mat.cels.empty() != (mat.size.width() == 0 && mat.size.height() == 0) ||
                (!mat.cels.empty() && (mat.size.width() <= 0 || mat.size.height() <= 0))) {
                __builtin_trap();
            }
        });
    return 0;
}
