#pragma once

// Runs a binary-format loader over the fuzzed bytes, as the content manager
// would, and hands a loaded asset to a check that traps on a broken invariant.
// The system's own exceptions are the expected way for hostile bytes to fail.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/memory_file.hpp"

#include <cstddef>
#include <cstdint>

namespace tolm::fuzz {

// Opens nothing: binary loaders load no further assets.
class no_file_system : public io::file_system {
public:
    std::unique_ptr<io::read_only_file> open(boost::filesystem::path const&) const override {
        return nullptr;
    }
};

template <typename AssetT, typename LoaderT, typename CheckT>
void load_bytes(LoaderT&& loader, char const* filename, std::uint8_t const* data, std::size_t size,
                CheckT const& check) {
    io::memory_file file;
    file.write(data, static_cast<unsigned int>(size));
    file.set_position(0);

    diagnostics::stored_report report;
    no_file_system files;
    content::content_manager manager(report, files);
    try {
        auto const result = loader.deserialize(filename, file, manager, report);
        check(dynamic_cast<AssetT const&>(*result));
    } catch (tolm::exception const&) {
    }
}

} // namespace tolm::fuzz
