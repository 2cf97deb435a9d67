#pragma once

#include "base/io/read_only_file.hpp"
#include "game/content/vfs/container.hpp"
#include "game/content/vfs/gob/gob_virtual_file.hpp"

#include <cstdint>
#include <vector>

namespace tolm::content::vfs::gob {

// A GOB container: a 16-byte header ("GOB ", 8 bytes not read, the entry
// count) followed by 136-byte directory records (offset, size, 128-byte
// name). Only the directory is read; entries are read when opened.
class gob_container : public container {
public:
    // Reads the directory from file, positioned at the container's first byte.
    // Throws container_file_corrupt_exception for a wrong magic or a directory
    // that does not fit in the file, and the file's own exceptions when it
    // cannot be read. An entry that lies outside the file is kept: opening or
    // reading it fails.
    gob_container(boost::filesystem::path const& filename, io::read_only_file& file);

    // Entries refer back to their container: it stays where it was built.
    gob_container(gob_container const&) = delete;
    gob_container(gob_container&&) = delete;
    gob_container& operator=(gob_container const&) = delete;
    gob_container& operator=(gob_container&&) = delete;

    unsigned int file_count() const override { return static_cast<unsigned int>(entries.size()); }
    virtual_file const& get_virtual_file(unsigned int index) const override;
    bool is_episode() const override { return episode; }
    virtual_file const& get_episode() const override;

    boost::filesystem::path const& get_filename() const { return filename; }

private:
    boost::filesystem::path filename;
    std::vector<gob_virtual_file> entries;
    bool episode = false;
    std::uint32_t episode_index = 0;
};

} // namespace tolm::content::vfs::gob
