// Loads arbitrary text as a JKL level. Every asset it names is answered from
// memory with a small valid file of its kind (a name containing "missing" is
// found nowhere), so the fuzzed text drives every section, its cogs and
// templates. A loaded level must hold only indices inside their lists.
#include "game/content/assets/level.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/exception.hpp"
#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "support/memory_file_of.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

namespace {

using tolm::test::memory_file_of;

std::string colormap() {
    std::string bytes(1088, '\0');
    // Replaces four bytes with four, so the length stays 1088; everything not set here remains
    // zero.
    bytes.replace(0, 4, "CMP ");
    bytes[4] = 30;
    return bytes;
}

// A MAT header of type 1: no cels, so no GL.
std::string material() {
    std::string bytes(76, '\0');
    bytes.replace(0, 4, "MAT ");
    bytes[4] = 50;
    bytes[8] = 1;
    bytes[24] = 8;
    return bytes;
}

// The symbols mix several types, so the values that the level lists for a cog are read against
// more than one of them. The local n takes no value from the level.
std::string const script = "symbols\nthing door\nint n local\nflex delay\nvector v\nmessage activated\n"
                           "template kind\nend\ncode\nactivated:\n    n = n + 1;\n    return;\nend\n";

// One triangle in one mesh, hung on a single node whose parent, child and sibling are all -1, for
// none. Its skin.mat is a further file to open, answered by the "mat/" branch of open.
std::string const model =
    "SECTION: HEADER\n3DO 2.1\nSECTION: MODELRESOURCE\nMATERIALS 1\n0: skin.mat\n"
    "SECTION: GEOMETRYDEF\nRADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 1\n"
    "MESH 0\nNAME m\nRADIUS 1\nGEOMETRYMODE 4\nLIGHTINGMODE 3\nTEXTUREMODE 0\n"
    "VERTICES 3\n0: 0 0 0 0\n1: 1 0 0 0\n2: 0 1 0 0\nTEXTURE VERTICES 1\n0: 0 0\n"
    "VERTEX NORMALS\n0: 0 0 1\n1: 0 0 1\n2: 0 0 1\nFACES 1\n0: 0 0 4 3 0 0 3 0,0 1,0 2,0\n"
    "FACE NORMALS\n0: 0 0 1\nSECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n"
    "0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 m\n";

// Its only node is named m, like the mesh and the node of the model above, so the two fit
// together.
std::string const animation = "SECTION: HEADER\nFLAGS 0 TYPE 0 FRAMES 10 FPS 15 JOINTS 1\n"
                              "SECTION: KEYFRAME NODES\nNODES 1\nNODE 0\nMESH NAME m\nENTRIES 1\n"
                              "0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";

bool starts_with(std::string const& text, char const* prefix) {
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // text is not scanned; any other result is npos.
    return text.rfind(prefix, 0) == 0;
}

// Picks the answer by folder alone, so whatever file name the fuzzed level uses gets content of
// the right kind. The order of the tests in open matters, as the first match wins.
class level_file_system : public tolm::io::file_system {
public:
    level_file_system(std::uint8_t const* data, std::size_t size)
        : level(reinterpret_cast<char const*>(data), size) {}

    std::unique_ptr<tolm::io::read_only_file> open(boost::filesystem::path const& path) const override {
        // The generic form has forward slashes on every platform, which the comparisons below rely
        // on.
        std::string const name = path.generic_string();
        if (name == "jkl/fuzz.jkl") {
            return memory_file_of(level);
        }
        // Must come before the folder tests: "mat/missing.mat" would otherwise get a material, and
        // the fuzzed text could not reach the paths for an absent file.
        if (name.find("missing") != std::string::npos) {
            throw tolm::io::file_not_found_exception();
        }
        if (starts_with(name, "misc/cmp/")) {
            return memory_file_of(colormap());
        }
        if (starts_with(name, "mat/")) {
            return memory_file_of(material());
        }
        if (starts_with(name, "cog/")) {
            return memory_file_of(script);
        }
        // Has to be tested before "3do/": "3do/key/a.key" starts with both and would be answered
        // with model text.
        if (starts_with(name, "3do/key/")) {
            return memory_file_of(animation);
        }
        if (starts_with(name, "3do/")) {
            return memory_file_of(model);
        }
        // The puppet, sound class and sprite answers each name another file (a.key, a.wav, a.mat),
        // so loading one of them leads back into open for a second kind of asset.
        if (starts_with(name, "misc/pup/")) {
            return memory_file_of("mode=0\nstand a.key 0 1 2\n");
        }
        if (starts_with(name, "misc/snd/")) {
            return memory_file_of("create a.wav\n");
        }
        if (starts_with(name, "misc/spr/")) {
            return memory_file_of("a.mat 2 0.5 0.75 0x3 2 1 0.25 0.1 -0.2 3\n");
        }
        if (starts_with(name, "sound/")) {
            // An empty file decodes to an empty buffer.
            return memory_file_of("");
        }
        throw tolm::io::file_not_found_exception();
    }

private:
    std::string level;
};

// A negative index is outside here, so callers that allow a negative for none test for it first.
// The sign is checked before the cast, since -1 as unsigned would be the largest number.
bool inside(std::int64_t index, std::size_t size) {
    return index >= 0 && static_cast<std::uint64_t>(index) < size;
}

// Every index of the level lies in its list, or is negative where that is
// none; a surface's adjoined sector is 0 or a number that a sector carries.
bool indices_hold(tolm::content::assets::level const& lev) {
    // Adjoined sectors are compared with the numbers that sectors carry, not with positions in the
    // list, hence a set instead of a range check. Starting with 0 lets a surface without a
    // neighbour pass even if no sector is numbered 0.
    std::unordered_set<std::int32_t> numbers{0};
    for (auto const& sector : lev.sectors) {
        numbers.insert(sector.number);
    }
    for (auto const& adjoin : lev.adjoins) {
        // A mirror has no value for none: every adjoin must point at an entry of the same list.
        if (!inside(adjoin.mirror, lev.adjoins.size())) {
            return false;
        }
    }
    for (auto const& surface : lev.surfaces) {
        if ((surface.material >= 0 && !inside(surface.material, lev.materials.size())) ||
            (surface.adjoin >= 0 && !inside(surface.adjoin, lev.adjoins.size())) ||
            !numbers.contains(surface.adjoined_sector)) {
            return false;
        }
        for (auto const& [vertex, texture_vertex, intensity] : surface.vertices) {
            if (!inside(vertex, lev.vertices.size()) ||
                (texture_vertex >= 0 && !inside(texture_vertex, lev.texture_vertices.size()))) {
                return false;
            }
        }
    }
    for (auto const& sector : lev.sectors) {
        if (sector.colormap_index >= 0 &&
            sector.colormap != lev.colormaps[static_cast<std::size_t>(sector.colormap_index)]) {
            return false;
        }
        for (auto const vertex : sector.vertices) {
            if (vertex >= lev.vertices.size()) {
                return false;
            }
        }
        // The surfaces run from first_surface up to, but not including, the sum. With 10 surfaces,
        // 6 + 4 passes and 7 + 4 fails. Adding in 64 bits keeps two large 32-bit values from
        // overflowing to a negative sum that would pass.
        if (sector.first_surface < 0 || sector.surface_count < 0 ||
            std::int64_t{sector.first_surface} + sector.surface_count >
                static_cast<std::int64_t>(lev.surfaces.size())) {
            return false;
        }
    }
    for (auto const& thing : lev.things) {
        if (!inside(thing.sector, lev.sectors.size())) {
            return false;
        }
    }
    for (auto const& tpl : lev.templates) {
        // None of the three may be negative, so a template that names no such thing still has to
        // carry a valid index.
        for (int index : {tpl.creatething, tpl.explode, tpl.fleshhit}) {
            if (!inside(index, lev.templates.size())) {
                return false;
            }
        }
    }
    for (auto const& material : lev.materials) {
        // A level that loads although a material was not found must still hold an object in its
        // place.
        if (std::get<0>(material) == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Keeps the audio device open across runs; a sector's or a sound class's
    // sound would otherwise open and close it each time.
    static sf::SoundBuffer const keep_audio;
    level_file_system files(data, size);
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    tolm::cog::verbs::verb_table verbs;
    // Declared after verbs, and manager after files and report, so that each is destroyed before
    // the objects it was built from.
    tolm::cog::compiler compiler(verbs);
    try {
        auto const& lev = manager.load<tolm::content::assets::level>("fuzz.jkl", std::cref(compiler));
        if (!indices_hold(lev)) {
            __builtin_trap();
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
