#pragma once

// A file system for the loader fuzz targets: the fuzzed file under one path,
// and a small valid file for every other path under the folders of the
// assets that the fuzzed formats name. A path containing "missing" is found
// nowhere.
#include "base/io/exception.hpp"
#include "base/io/file_system.hpp"
#include "support/memory_file_of.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolm::fuzz {

class asset_file_system : public io::file_system {
public:
    asset_file_system(std::string fuzzed_path, std::uint8_t const* data, std::size_t size)
        : fuzzed_path(std::move(fuzzed_path)), fuzzed(reinterpret_cast<char const*>(data), size) {}

    std::unique_ptr<io::read_only_file> open(boost::filesystem::path const& path) const override {
        std::string const name = path.generic_string();
        if (name == fuzzed_path) {
            return test::memory_file_of(fuzzed);
        }
        if (name.find("missing") != std::string::npos) {
            throw io::file_not_found_exception();
        }
        if (name.rfind("3do/key/", 0) == 0) {
            return test::memory_file_of("SECTION: HEADER FLAGS 0 TYPE 0 FRAMES 10 FPS 15 JOINTS 0\n"
                                        "SECTION: KEYFRAME NODES NODES 1 NODE 0 MESH NAME a ENTRIES 1\n"
                                        "0: 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
        }
        if (name.rfind("mat/", 0) == 0 || name.rfind("3do/mat/", 0) == 0) {
            return test::memory_file_of(material_without_cels());
        }
        if (name.rfind("sound/", 0) == 0) {
            // The sound loader keeps an empty buffer for an empty file.
            return test::memory_file_of("");
        }
        throw io::file_not_found_exception();
    }

private:
    // A MAT header of type 1, which has no cels and so needs no GL context:
    // "MAT ", version 50, type 1, then zeros but for 8 bits per pixel.
    static std::string material_without_cels() {
        std::string bytes(76, '\0');
        bytes.replace(0, 4, "MAT ");
        bytes[4] = 50;
        bytes[8] = 1;
        bytes[24] = 8;
        return bytes;
    }

    std::string fuzzed_path;
    std::string fuzzed;
};

} // namespace tolm::fuzz
