#pragma once

#include "base/io/native_file.hpp"

#include <boost/filesystem/path.hpp>
#include <cstdint>

namespace tolm::content::vfs::gob {

// An open container entry: a window of its own handle on the container file.
// Positions count from the entry's first byte; nothing outside the entry is
// read.
class gob_file : public io::read_only_file {
public:
    gob_file(boost::filesystem::path const& container_path, unsigned int offset, unsigned int size);

    // Throws file_read_exception, reading nothing, past the entry's end.
    void read(void* buffer, unsigned int length) override;
    // Both throw file_seek_exception for a position before the start or past
    // the end; the end itself is allowed.
    void seek(int offset) override;
    void set_position(unsigned int position) override;
    unsigned int position() override;
    unsigned int size() override { return entry_size; }
    bool at_end() override { return position() >= entry_size; }

private:
    io::native_file file;
    unsigned int start;
    unsigned int entry_size;
    // Held wide: the sum of two 32-bit values.
    std::uint64_t end;
};

} // namespace tolm::content::vfs::gob
