/*
 * Ranges are turned into bytes as they are added, and build puts the header before them and the
 * bitmap after. Ranges therefore keep the order of the calls, while set_bitmap can come at any
 * point before build and its last call counts.
 */
#include "writers/sft_writer.hpp"
#include "writers/little_endian_bytes.hpp"

#include <stdexcept>

namespace tolm::writers {

sft_writer& sft_writer::add_range(std::uint16_t first, std::uint16_t last,
                                  std::vector<std::pair<std::int32_t, std::int32_t>> const& entries) {
    put_u16(ranges, first);
    put_u16(ranges, last);
    for (auto const& [x, width] : entries) {
        put_i32(ranges, x);
        put_i32(ranges, width);
    }
    ++ranges_written;
    return *this;
}

sft_writer& sft_writer::add_range(std::uint16_t first, std::uint16_t last) {
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;
    // The 32-bit counter lets the loop end when last is 65535, where a 16-bit one would wrap to 0.
    // Codes 65 to 67 get x = 0, 8 and 16.
    for (std::uint32_t code = first; code <= last; ++code) {
        entries.emplace_back(static_cast<std::int32_t>(8 * (code - first)), 8);
    }
    return add_range(first, last, entries);
}

sft_writer& sft_writer::set_bitmap(std::string const& bm) {
    bitmap = bm;
    return *this;
}

sft_writer& sft_writer::set_magic(std::string const& new_magic) {
    if (new_magic.size() != 4) {
        throw std::invalid_argument("an SFT magic has four bytes");
    }
    magic = new_magic;
    return *this;
}

sft_writer& sft_writer::set_range_count(std::uint32_t count) {
    explicit_count = true;
    range_count = count;
    return *this;
}

std::string sft_writer::build() const {
    std::string out = magic;
    out.append(16, '\0');
    put_u32(out, explicit_count ? range_count : ranges_written);
    // Brings the header to 4 + 16 + 4 + 16 = 40 bytes.
    out.append(16, '\0');
    return out + ranges + bitmap;
}

} // namespace tolm::writers
