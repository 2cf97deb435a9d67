#pragma once

#include "base/io/file_system.hpp"

namespace tolm::io {

// Opens files under a root directory of the host file system.
class native_file_system : public file_system {
public:
    explicit native_file_system(boost::filesystem::path root) : root(std::move(root)) {}

    std::unique_ptr<read_only_file> open(boost::filesystem::path const& path) const override;

private:
    boost::filesystem::path root;
};

} // namespace tolm::io
