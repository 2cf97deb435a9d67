#pragma once

#include "base/io/read_only_file.hpp"

#include <boost/filesystem/path.hpp>
#include <memory>

namespace tolm::io {

// Opens files by path for reading.
class file_system {
public:
    virtual ~file_system() = default;
    virtual std::unique_ptr<read_only_file> open(boost::filesystem::path const& path) const = 0;
};

} // namespace tolm::io
