/*
 * Hands out readers for one directory record. Each call to open builds a gob_file from the
 * container's path and the record's offset and size, so readers share no position.
 */
#include "game/content/vfs/gob/gob_virtual_file.hpp"
#include "game/content/vfs/gob/gob_container.hpp"
#include "game/content/vfs/gob/gob_file.hpp"

namespace tolm::content::vfs::gob {

gob_virtual_file::gob_virtual_file(unsigned int offset, unsigned int size,
                                   boost::filesystem::path const& filename, gob_container const& container)
    : offset(offset), size(size), filename(filename), container(container) {}

std::unique_ptr<io::read_only_file> gob_virtual_file::open() const {
    return std::make_unique<gob_file>(container.get_filename(), offset, size);
}

} // namespace tolm::content::vfs::gob
