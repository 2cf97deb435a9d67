#pragma once

#include <boost/filesystem/path.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tolm::writers {

// Builds a GOB container byte by byte: the 16-byte header ("GOB ", two
// 32-bit words that readers skip, the entry count), one 136-byte directory
// record per entry (offset, size, 128-byte name), then each entry's data in
// order. Overrides let a test build malformed containers.
class gob_writer {
public:
    // An entry whose data follows the directory. Its name is written into the
    // 128-byte field as given; a name of 128 characters has no zero byte.
    gob_writer& add(std::string const& name, std::string const& data);
    // A directory record with the given offset and size and no data.
    gob_writer& add_record(std::string const& name, std::uint32_t offset, std::uint32_t size);
    // The four bytes written in place of "GOB ".
    gob_writer& set_magic(std::string const& magic);
    // The count written at offset 12 in place of the number of records.
    gob_writer& set_count(std::uint32_t count);

    std::string build() const;
    void write(boost::filesystem::path const& path) const;

    static constexpr std::uint32_t header_size = 16;
    static constexpr std::uint32_t record_size = 136;

private:
    struct record {
        std::string name;
        std::string data;
        bool explicit_place = false;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    std::vector<record> records;
    std::string magic = "GOB ";
    bool explicit_count = false;
    std::uint32_t count = 0;
};

} // namespace tolm::writers
