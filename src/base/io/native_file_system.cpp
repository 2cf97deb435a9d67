/*
 * Joins the root directory to a path and opens the result for reading.
 */
#include "base/io/native_file_system.hpp"
#include "base/io/native_file.hpp"

namespace tolm::io {

std::unique_ptr<read_only_file> native_file_system::open(boost::filesystem::path const& path) const {
    return make_native_read_only_file(root / path);
}

} // namespace tolm::io
