/*
 * Reads a container's directory into a list of entries and notes which one is the episode file.
 * The constructor does all the reading and checking; the accessors afterwards only test an index
 * or the episode flag and return a reference into the list.
 */
#include "game/content/vfs/gob/gob_container.hpp"
#include "game/content/vfs/exception.hpp"

#include <algorithm>
#include <array>
#include <boost/algorithm/string/predicate.hpp>
#include <cstring>
#include <locale>
#include <string>

namespace tolm::content::vfs::gob {

namespace {

constexpr std::uint64_t header_size = 16;
// 4 bytes of offset, 4 of size and 128 of name.
constexpr std::uint64_t record_size = 136;
constexpr std::size_t name_size = 128;

// Joins the bytes lowest first, whatever the machine's own order: hex 10 01 00 00 gives 0x110, or
// 272.
std::uint32_t read_u32(unsigned char const* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace

gob_container::gob_container(boost::filesystem::path const& filename, io::read_only_file& file)
    : filename(filename) {
    std::uint64_t const file_size = file.size();
    std::uint64_t const first = file.position();

    std::array<unsigned char, header_size> header;
    file.read(header.data(), header_size);
    if (std::memcmp(header.data(), "GOB ", 4) != 0) {
        throw container_file_corrupt_exception();
    }

    // The directory must lie within the file before anything is sized by the
    // count.
    std::uint32_t const count = read_u32(header.data() + 12);
    std::uint64_t const directory_start = first + header_size;
    // The first test keeps the subtraction from wrapping, and the product is 64 bits wide. In a
    // file of 1000 bytes read from 0, 984 remain: 7 records (952 bytes) fit, 8 (1088) do not.
    if (directory_start > file_size || count * record_size > file_size - directory_start) {
        throw container_file_corrupt_exception();
    }
    entries.reserve(count);

    std::array<unsigned char, record_size> record;
    for (std::uint32_t i = 0; i < count; ++i) {
        file.read(record.data(), record_size);
        // Entries are not checked against the file: one that lies outside it
        // fails only when it is opened or read.
        std::uint32_t const offset = read_u32(record.data());
        std::uint32_t const size = read_u32(record.data() + 4);

        char* const name = reinterpret_cast<char*>(record.data() + 8);
        std::replace(name, name + name_size, '\\', '/');
        // Ends the string even when the name fills its whole field, at the cost of its last byte.
        name[name_size - 1] = '\0';
        std::string const entry_name(name);

        if (boost::iequals(entry_name, "episode.jk", std::locale::classic())) {
            episode = true;
            // With several such entries the last one wins.
            episode_index = i;
        }
        entries.emplace_back(offset, size, entry_name, *this);
    }
}

virtual_file const& gob_container::get_virtual_file(unsigned int index) const {
    if (index >= entries.size()) {
        throw vfs_exception();
    }
    return entries[index];
}

virtual_file const& gob_container::get_episode() const {
    if (!episode) {
        throw vfs_exception();
    }
    return entries[episode_index];
}

} // namespace tolm::content::vfs::gob
