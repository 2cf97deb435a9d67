/*
 * Finds, loads and stores assets. internal_load tries the roots in order, hands the opened file to
 * the loader and appends the result to assets; its index there becomes the id that asset_map keeps
 * under the requested name. The loader also receives this manager, so it can load further assets
 * while its own load is still running.
 */
#include "base/content/content_manager.hpp"
#include "base/diagnostics/helper.hpp"
#include "base/io/exception.hpp"

#include <exception>

namespace tolm::content {

namespace {
char const* const stage = "contentmanager";
}

content_manager::content_manager(diagnostics::report& report, io::file_system const& file_system)
    : report(report), file_system(file_system) {}

content_manager::~content_manager() {
    asset_map.clear();
    // First loaded, first destroyed.
    for (auto& stored : assets) {
        stored.reset();
    }
}

asset const* content_manager::get_stored_asset(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= assets.size()) {
        throw asset_id_exception();
    }
    return assets[static_cast<std::size_t>(id)].get();
}

std::pair<asset const*, int> content_manager::internal_load(boost::filesystem::path const& name,
                                                            std::vector<boost::filesystem::path> const& roots,
                                                            loader& loader) {
    std::unique_ptr<io::read_only_file> file;
    boost::filesystem::path found_path;
    for (auto const& root : roots) {
        try {
            found_path = root / name;
            file = file_system.open(found_path);
        } catch (...) {
            // A throwing open only moves the search on to the next root; the failure is reported
            // once, after the last root.
            continue;
        }
        break;
    }

    if (!file) {
        diagnostics::helper::file_not_found(report, stage, name.generic_string());
        throw io::file_not_found_exception();
    }

    std::unique_ptr<asset> loaded;
    try {
        loaded = loader.deserialize(found_path, *file, *this, report);
    } catch (std::exception const&) {
        // Nothing has been stored at this point, so a later request for the name tries the load
        // again.
        diagnostics::helper::could_not_load_file(report, stage, name.generic_string());
        throw;
    }

    assets.push_back(std::move(loaded));
    // Taken after deserialize, because nested loads may have grown the vector: in an empty
    // manager, a shader whose two stages load first as 0 and 1 gets id 2.
    int const id = static_cast<int>(assets.size() - 1);
    // emplace leaves an existing entry alone, so a second unconditional load of a name gets a new
    // id while the cache keeps the first.
    asset_map.emplace(name.generic_string(), id);
    return {assets.back().get(), id};
}

} // namespace tolm::content
