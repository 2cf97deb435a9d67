#pragma once

#include "base/io/read_only_file.hpp"

#include <boost/filesystem/path.hpp>
#include <memory>

namespace tolm::content::vfs {

// One named entry of a container.
class virtual_file {
public:
    virtual ~virtual_file() = default;

    // The entry's name, folders separated by "/".
    virtual boost::filesystem::path const& get_filename() const = 0;
    // A new, independent reader positioned at the entry's first byte.
    virtual std::unique_ptr<io::read_only_file> open() const = 0;
};

} // namespace tolm::content::vfs
