#pragma once

#include "base/content/asset.hpp"
#include "base/content/exception.hpp"
#include "base/content/loader.hpp"
#include "base/diagnostics/report.hpp"
#include "base/io/file_system.hpp"

#include <boost/filesystem/path.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolm::content {

// Loads assets by name through the root folders of their loader, owns them
// and caches them by the requested name exactly as spelled. An asset type T
// names its loader class as T::loader.
class content_manager {
public:
    content_manager(diagnostics::report& report, io::file_system const& file_system);
    ~content_manager();

    content_manager(content_manager const&) = delete;
    content_manager& operator=(content_manager const&) = delete;

    // The asset loaded under name; args construct the loader on a first load.
    template <typename T, typename... ArgT>
    T const& load(boost::filesystem::path const& name, ArgT... args) {
        return get_asset<T>(load_id<T>(name, std::move(args)...));
    }

    // Like load, but returns the asset's id: its position in load order.
    template <typename T, typename... ArgT>
    int load_id(boost::filesystem::path const& name, ArgT... args) {
        int id;
        if (auto it = asset_map.find(name.generic_string()); it != asset_map.end()) {
            id = it->second;
        } else {
            typename T::loader loader(std::move(args)...);
            id = internal_load(name, T::loader::asset_root_path, loader).second;
        }
        // Refuses an asset of another type.
        get_asset<T>(id);
        return id;
    }

    // Throws asset_id_exception for an id this manager did not hand out and
    // asset_type_exception when the asset is not a T.
    template <typename T>
    T const& get_asset(int id) const {
        auto const* found = dynamic_cast<T const*>(get_stored_asset(id));
        if (found == nullptr) {
            throw asset_type_exception();
        }
        return *found;
    }

    // The number of assets loaded; ids run from 0 to one less.
    std::size_t get_asset_count() const { return assets.size(); }

    // The report that every load failure goes to.
    diagnostics::report& get_report() const { return report; }

    // Loads unconditionally: the first root under which the file system opens
    // the name wins. Returns the new asset and its id.
    std::pair<asset const*, int> internal_load(boost::filesystem::path const& name,
                                               std::vector<boost::filesystem::path> const& roots,
                                               loader& loader);

private:
    asset const* get_stored_asset(int id) const;

    std::vector<std::unique_ptr<asset>> assets;
    std::unordered_map<std::string, int> asset_map;
    diagnostics::report& report;
    io::file_system const& file_system;
};

} // namespace tolm::content
