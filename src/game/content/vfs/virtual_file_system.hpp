#pragma once

#include "base/diagnostics/report.hpp"
#include "base/io/file_system.hpp"
#include "game/content/vfs/container.hpp"
#include "game/content/vfs/episode/episode.hpp"

#include <boost/filesystem/path.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolm::content::vfs {

// The game's data: loose files and GOB containers of the data folders, and
// the containers of episodes, of which one may be current. Every container
// is mounted by the constructor; names are looked up lower-cased with "/"
// separators.
class virtual_file_system : public io::file_system {
public:
    using name_table = std::unordered_map<std::string, virtual_file const*>;

    // A mounted episode container: its parsed episode file and its own names.
    class vfs_episode {
    public:
        using const_iterator = name_table::const_iterator;

        // Takes the container over (the caller's pointer becomes null), parses
        // the episode file from file and indexes every entry.
        vfs_episode(io::read_only_file& file, std::unique_ptr<container>& source,
                    diagnostics::report& report);

        vfs_episode(vfs_episode const&) = delete;
        vfs_episode& operator=(vfs_episode const&) = delete;

        episode::episode const& get_episode() const { return *episode_file; }
        const_iterator begin() const { return names.begin(); }
        const_iterator end() const { return names.end(); }
        // The entry under an already lower-cased name, or end().
        const_iterator find(std::string const& name) const { return names.find(name); }

    private:
        std::unique_ptr<container> episode_container;
        name_table names;
        std::unique_ptr<episode::episode> episode_file;
    };

    virtual_file_system(boost::filesystem::path const& restricted, boost::filesystem::path const& resource,
                        boost::filesystem::path const& episode, diagnostics::report& report);
    // The same, with a fourth folder searched between the current episode and
    // the resource data.
    virtual_file_system(boost::filesystem::path const& restricted, boost::filesystem::path const& resource,
                        boost::filesystem::path const& episode, boost::filesystem::path const& fourth,
                        diagnostics::report& report);

    // The name tables point into the containers held here.
    virtual_file_system(virtual_file_system const&) = delete;
    virtual_file_system& operator=(virtual_file_system const&) = delete;

    // The named file from its first byte: restricted data, then the current
    // episode, the fourth folder and the resource data. Throws
    // file_not_found_exception when no folder holds it, and for a name that
    // would leave the data folders.
    std::unique_ptr<io::read_only_file> open(boost::filesystem::path const& name) const override;

    // Writes every mounted name, one a line.
    void list(std::ostream& out) const;

private:
    boost::filesystem::path restricted_folder;
    boost::filesystem::path resource_folder;
    boost::filesystem::path fourth_folder;
    bool has_fourth_folder = false;

public:
    std::vector<std::unique_ptr<vfs_episode>> episodes;
    // Set by the client; null while no episode is current.
    vfs_episode const* current_episode = nullptr;

private:
    void loadGobs(boost::filesystem::path const& folder, name_table& table, diagnostics::report& report);
    void loadGob(boost::filesystem::path const& container_path, name_table& table,
                 diagnostics::report& report);
    std::unique_ptr<io::read_only_file> findInGobs(boost::filesystem::path const& folder,
                                                   name_table const& table, std::string const& key) const;

    name_table restricted_table;
    name_table resource_table;
    name_table fourth_table;
    std::vector<std::unique_ptr<container>> containers;
};

} // namespace tolm::content::vfs
