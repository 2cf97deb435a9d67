/*
 * Entries collect as records, and only build works out where their data goes: one pass writes the
 * directory with running offsets, a second appends the data. Both passes must go through the
 * records in the same order, or the offsets would point at the wrong bytes.
 */
#include "writers/gob_writer.hpp"
#include "writers/little_endian_bytes.hpp"

#include <fstream>
#include <stdexcept>

namespace tolm::writers {

gob_writer& gob_writer::add(std::string const& name, std::string const& data) {
    records.push_back(record{name, data});
    return *this;
}

gob_writer& gob_writer::add_record(std::string const& name, std::uint32_t offset, std::uint32_t size) {
    records.push_back(record{name, std::string(), true, offset, size});
    return *this;
}

gob_writer& gob_writer::set_magic(std::string const& new_magic) {
    if (new_magic.size() != 4) {
        throw std::invalid_argument("a GOB magic has four bytes");
    }
    magic = new_magic;
    return *this;
}

gob_writer& gob_writer::set_count(std::uint32_t new_count) {
    explicit_count = true;
    count = new_count;
    return *this;
}

std::string gob_writer::build() const {
    std::string out = magic;
    // The two words that readers do not interpret: written as the directory's
    // offset and 0.
    put_u32(out, header_size);
    put_u32(out, 0);
    put_u32(out, explicit_count ? count : static_cast<std::uint32_t>(records.size()));

    // Uses the real number of records, not a count from set_count, so the offsets stay right. Two
    // records put the first data at 16 + 2 * 136 = 288.
    std::uint32_t data_offset = header_size + record_size * static_cast<std::uint32_t>(records.size());
    for (auto const& r : records) {
        // Without this check the resize below would silently cut a longer name.
        if (r.name.size() > 128) {
            throw std::invalid_argument("a GOB entry name has at most 128 bytes");
        }
        // An explicit place leaves data_offset alone, since such a record has empty data.
        if (r.explicit_place) {
            put_u32(out, r.offset);
            put_u32(out, r.size);
        } else {
            put_u32(out, data_offset);
            put_u32(out, static_cast<std::uint32_t>(r.data.size()));
            data_offset += static_cast<std::uint32_t>(r.data.size());
        }
        std::string name = r.name;
        name.resize(128, '\0');
        out += name;
    }
    for (auto const& r : records) {
        out += r.data;
    }
    return out;
}

void gob_writer::write(boost::filesystem::path const& path) const {
    std::string const bytes = build();
    std::ofstream file(path.string(), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, since write leaves the stream in its failed state.
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace tolm::writers
