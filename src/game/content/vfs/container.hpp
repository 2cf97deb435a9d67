#pragma once

#include "game/content/vfs/virtual_file.hpp"

namespace tolm::content::vfs {

// A file holding many named entries.
class container {
public:
    virtual ~container() = default;

    virtual unsigned int file_count() const = 0;
    // The entry at index, in directory order; throws vfs_exception for an
    // index not below file_count().
    virtual virtual_file const& get_virtual_file(unsigned int index) const = 0;
    // Whether the container holds an episode file.
    virtual bool is_episode() const = 0;
    // The entry holding the episode file; throws vfs_exception when the
    // container is not an episode container.
    virtual virtual_file const& get_episode() const = 0;
};

} // namespace tolm::content::vfs
