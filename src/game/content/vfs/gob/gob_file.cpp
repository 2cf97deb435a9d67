#include "game/content/vfs/gob/gob_file.hpp"
#include "base/io/exception.hpp"

#include <limits>

namespace tolm::content::vfs::gob {

gob_file::gob_file(boost::filesystem::path const& container_path, unsigned int offset, unsigned int size)
    : file(container_path), start(offset), entry_size(size), end(std::uint64_t{offset} + size) {
    // The native file addresses 32-bit positions: a window reaching past them
    // could not be read.
    if (end > std::numeric_limits<unsigned int>::max()) {
        throw io::file_open_exception();
    }
    file.set_position(start);
}

void gob_file::read(void* buffer, unsigned int length) {
    unsigned int const here = position();
    if (std::uint64_t{start} + here + length > end) {
        throw io::file_read_exception();
    }
    try {
        file.read(buffer, length);
    } catch (io::file_read_exception const&) {
        // The container file ended early: leave the position where it was.
        file.set_position(start + here);
        throw;
    }
}

void gob_file::seek(int offset) {
    std::int64_t const target = std::int64_t{position()} + offset;
    if (target < 0 || target > std::int64_t{entry_size}) {
        throw io::file_seek_exception();
    }
    file.set_position(start + static_cast<unsigned int>(target));
}

void gob_file::set_position(unsigned int position) {
    if (position > entry_size) {
        throw io::file_seek_exception();
    }
    file.set_position(start + position);
}

unsigned int gob_file::position() {
    return file.position() - start;
}

} // namespace tolm::content::vfs::gob
