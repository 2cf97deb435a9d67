// Reads arbitrary bytes as a CMP colormap.
#include "binary_loader.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/loaders/colormap_loader.hpp"

using tolm::content::assets::colormap;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // The check runs only on a colormap that loaded; load_bytes swallows the system's own
    // exceptions, so a rejected file ends as a normal run.
    tolm::fuzz::load_bytes<colormap>(tolm::content::loaders::colormap_loader(), "fuzz.cmp", data, size,
                                     [](colormap const& map) {
                                         // Every light colour is some palette colour.
                                         for (auto const& light : map.light_palette) {
                                             // Starts anew for each light colour. One match is
                                             // enough and later entries cannot undo it, so
                                             // duplicate palette colours do no harm, while an
                                             // empty palette would trap on the first light colour.
                                             bool found = false;
                                             for (auto const& entry : map.palette) {
                                                 found = found || entry == light;
                                             }
                                             if (!found) {
                                                 __builtin_trap();
                                             }
                                         }
                                     });
    return 0;
}
