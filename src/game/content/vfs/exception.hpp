#pragma once

#include "base/exception.hpp"

namespace tolm::content::vfs {

// Errors of the virtual file system.
class vfs_exception : public tolm::exception {};

// A container's header or directory does not describe a usable container.
class container_file_corrupt_exception : public vfs_exception {};

} // namespace tolm::content::vfs
