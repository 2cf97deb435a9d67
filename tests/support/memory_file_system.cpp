/*
 * Serves opens from byte strings kept in a map, so a test decides which paths exist, are missing
 * or give no file.
 */
#include "support/memory_file_system.hpp"

#include "base/io/exception.hpp"
#include "support/memory_file_of.hpp"

#include <algorithm>

namespace tolm::test {

memory_file_system& memory_file_system::add(boost::filesystem::path const& path, std::string bytes) {
    files[path.generic_string()] = std::move(bytes);
    return *this;
}

memory_file_system& memory_file_system::add_empty(boost::filesystem::path const& path) {
    empty_paths.insert(path.generic_string());
    return *this;
}

// The request is logged before any lookup, so failed opens count too. A path given to both add and
// add_empty yields null, since the empty set is checked first. Each success builds a new file with
// its own position.
std::unique_ptr<io::read_only_file> memory_file_system::open(boost::filesystem::path const& path) const {
    std::string const name = path.generic_string();
    requests.push_back(name);
    if (empty_paths.count(name) != 0) {
        return nullptr;
    }
    auto it = files.find(name);
    if (it == files.end()) {
        throw io::file_not_found_exception();
    }
    return memory_file_of(it->second);
}

unsigned int memory_file_system::open_count(boost::filesystem::path const& path) const {
    return static_cast<unsigned int>(std::count(requests.begin(), requests.end(), path.generic_string()));
}

} // namespace tolm::test
