#pragma once

#include "game/content/vfs/virtual_file.hpp"

namespace tolm::content::vfs::gob {

class gob_container;

// One directory record of a GOB container.
class gob_virtual_file : public virtual_file {
public:
    gob_virtual_file(unsigned int offset, unsigned int size, boost::filesystem::path const& filename,
                     gob_container const& container);

    boost::filesystem::path const& get_filename() const override { return filename; }
    // Opens the container file anew, as a window on this entry.
    std::unique_ptr<io::read_only_file> open() const override;

private:
    unsigned int offset;
    unsigned int size;
    boost::filesystem::path filename;
    gob_container const& container;
};

} // namespace tolm::content::vfs::gob
