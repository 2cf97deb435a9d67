/*
 * Finds game data by name across loose files and mounted containers. The constructors scan the
 * data folders; each usable container is either indexed into a folder's name table or, if it holds
 * an episode, kept apart with a table of its own. Opening a name turns it into a key, refuses keys
 * that could leave the folders, and then tries the places in a fixed order until one has it. The
 * tables hold plain pointers into the containers, so a container must live as long as the table
 * that names it.
 */
#include "game/content/vfs/virtual_file_system.hpp"
#include "base/io/exception.hpp"
#include "base/io/native_file.hpp"
#include "game/content/vfs/gob/gob_container.hpp"

#include <algorithm>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>
#include <locale>

namespace fs = boost::filesystem;

namespace tolm::content::vfs {

namespace {

char const* const stage = "VirtualFileSystem";

// Only the letters A to Z change, whatever the locale.
std::string lower_case(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The table key of a name: "/" separators (a backslash counts as one too),
// lower case.
std::string make_key(fs::path const& name) {
    std::string key = name.string();
    std::replace(key.begin(), key.end(), '\\', '/');
    return lower_case(std::move(key));
}

// Whether a key names something inside a data folder: no zero byte (which
// would cut the name short), no root, no drive prefix on any platform and no
// ".." segment.
bool stays_inside(std::string const& key) {
    if (key.find('\0') != std::string::npos) {
        return false;
    }
    if (key.size() >= 2 && key[1] == ':' && key[0] >= 'a' && key[0] <= 'z') {
        return false;
    }
    fs::path const path(key);
    return !path.has_root_path() && std::find(path.begin(), path.end(), fs::path("..")) == path.end();
}

diagnostics::error_location at_file(fs::path const& path) {
    return diagnostics::error_location(path, 0, 0, 0, 0);
}

// The table receives pointers to the entries, not copies, so source must outlive it.
void index_entries(container const& source, virtual_file_system::name_table& table) {
    for (unsigned int i = 0; i < source.file_count(); ++i) {
        virtual_file const& file = source.get_virtual_file(i);
        // The first entry mounted under a name keeps it.
        table.emplace(make_key(file.get_filename()), &file);
    }
}

} // namespace

// The container is taken over before the parse, so if the parse throws, it is destroyed with the
// half-built object and the caller's pointer is already null.
virtual_file_system::vfs_episode::vfs_episode(io::read_only_file& file, std::unique_ptr<container>& source,
                                              diagnostics::report& report)
    : episode_container(std::move(source)) {
    episode_file = std::make_unique<episode::episode>(file, report);
    index_entries(*episode_container, names);
}

virtual_file_system::virtual_file_system(fs::path const& restricted, fs::path const& resource,
                                         fs::path const& episode, diagnostics::report& report)
    : restricted_folder(restricted), resource_folder(resource) {
    loadGobs(restricted, restricted_table, report);
    // Resource containers are mounted before the episode folder's. Both share one table that keeps
    // the first entry of a name, so a resource entry wins over an episode folder entry of the same
    // name.
    loadGobs(resource, resource_table, report);
    // Only the episode folder's containers are used, never its loose files.
    loadGobs(episode, resource_table, report);
}

// The delegated constructor mounts the other three folders first. The fourth gets its own table,
// so its entries can hide resource names instead of competing with them for a key.
virtual_file_system::virtual_file_system(fs::path const& restricted, fs::path const& resource,
                                         fs::path const& episode, fs::path const& fourth,
                                         diagnostics::report& report)
    : virtual_file_system(restricted, resource, episode, report) {
    fourth_folder = fourth;
    has_fourth_folder = true;
    loadGobs(fourth, fourth_table, report);
}

void virtual_file_system::loadGobs(fs::path const& folder, name_table& table, diagnostics::report& report) {
    // A folder that is missing, or cannot be listed, mounts nothing.
    boost::system::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        fs::path const& path = it->path();
        // Kept apart from the loop's own error, so one entry whose status cannot be read is
        // skipped without ending the scan.
        boost::system::error_code status_error;
        if (fs::is_regular_file(path, status_error) &&
            boost::iequals(path.extension().string(), ".gob", std::locale::classic())) {
            loadGob(path, table, report);
        }
    }
}

void virtual_file_system::loadGob(fs::path const& container_path, name_table& table,
                                  diagnostics::report& report) {
    std::unique_ptr<gob::gob_container> gob;
    try {
        io::native_file file(container_path);
        gob = std::make_unique<gob::gob_container>(container_path, file);
    } catch (tolm::exception const&) {
        // One bad container costs a warning and its own entries; the scan goes on with the next.
        report.add_warning(stage, "container file corrupt", at_file(container_path));
        return;
    }

    if (gob->is_episode()) {
        // An episode's entries are reachable only through the episode.
        try {
            // Opened before the container is handed over, since the next line leaves gob null. The
            // reader has its own handle on the file.
            auto const file = gob->get_episode().open();
            std::unique_ptr<container> source = std::move(gob);
            episodes.push_back(std::make_unique<vfs_episode>(*file, source, report));
        } catch (tolm::exception const&) {
            report.add_warning(stage, "episode file corrupt", at_file(container_path / "episode.jk"));
        }
        return;
    }

    // Indexing before the move is fine: the entries live inside the container object, which stays
    // at its address while only the owning pointer changes hands.
    index_entries(*gob, table);
    containers.push_back(std::move(gob));
}

// A loose file wins over a container entry of the same name. The key is lower case, so on a
// case-sensitive file system a loose file with capitals in its name is not found. Returns null
// when neither has it.
std::unique_ptr<io::read_only_file> virtual_file_system::findInGobs(fs::path const& folder,
                                                                    name_table const& table,
                                                                    std::string const& key) const {
    // A status query that fails (a name too long, say) counts as no file.
    fs::path const loose = folder / key;
    boost::system::error_code error;
    if (fs::is_regular_file(loose, error)) {
        return std::make_unique<io::native_file>(loose);
    }
    auto const it = table.find(key);
    if (it != table.end()) {
        return it->second->open();
    }
    return nullptr;
}

std::unique_ptr<io::read_only_file> virtual_file_system::open(fs::path const& name) const {
    std::string const key = make_key(name);
    if (!stays_inside(key)) {
        throw io::file_not_found_exception();
    }

    if (auto file = findInGobs(restricted_folder, restricted_table, key)) {
        return file;
    }
    // An episode has only its container's entries, so no folder is searched for loose files here.
    if (current_episode) {
        auto const it = current_episode->find(key);
        if (it != current_episode->end()) {
            return it->second->open();
        }
    }
    if (has_fourth_folder) {
        if (auto file = findInGobs(fourth_folder, fourth_table, key)) {
            return file;
        }
    }
    if (auto file = findInGobs(resource_folder, resource_table, key)) {
        return file;
    }
    throw io::file_not_found_exception();
}

// Goes through the tables in the order that open searches them. Loose files are in no table and do
// not appear; a name held by two tables is written twice, and the order within a table is
// unspecified.
void virtual_file_system::list(std::ostream& out) const {
    auto const write = [&out](auto const& table) {
        for (auto const& [key, file] : table) {
            out << key << std::endl;
        }
    };
    write(restricted_table);
    if (current_episode) {
        write(*current_episode);
    }
    write(fourth_table);
    write(resource_table);
}

} // namespace tolm::content::vfs
