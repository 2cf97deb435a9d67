#pragma once

#include "base/io/file_system.hpp"

#include <boost/filesystem/path.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tolm::test {

// A file system over byte strings named by exact path (forward slashes, case
// kept). Opening an unknown path throws file_not_found_exception; a path added
// with add_empty opens to no file. Every open is recorded.
class memory_file_system : public io::file_system {
public:
    memory_file_system& add(boost::filesystem::path const& path, std::string bytes);
    memory_file_system& add_empty(boost::filesystem::path const& path);

    std::unique_ptr<io::read_only_file> open(boost::filesystem::path const& path) const override;

    // How often the path was asked for, found or not.
    unsigned int open_count(boost::filesystem::path const& path) const;

    // Every path asked for, in order.
    mutable std::vector<std::string> requests;

private:
    std::map<std::string, std::string> files;
    std::set<std::string> empty_paths;
};

} // namespace tolm::test
