#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolm::writers {

// Builds an SFT font: the 40-byte header ("SFNT", range count at 20, every
// other byte 0), the ranges (first code, last code, then x and width of every
// entry, 32 bits each), then an embedded BM file as given.
class sft_writer {
public:
    // A range whose entries are written as given, whatever their number.
    sft_writer& add_range(std::uint16_t first, std::uint16_t last,
                          std::vector<std::pair<std::int32_t, std::int32_t>> const& entries);
    // A range of last - first + 1 entries, code c at x = 8 * (c - first), width 8.
    sft_writer& add_range(std::uint16_t first, std::uint16_t last);
    sft_writer& set_bitmap(std::string const& bm);

    sft_writer& set_magic(std::string const& magic);
    sft_writer& set_range_count(std::uint32_t count);

    std::string build() const;

    static constexpr std::size_t header_size = 40;

private:
    std::string magic = "SFNT";
    bool explicit_count = false;
    std::uint32_t range_count = 0;
    std::uint32_t ranges_written = 0;
    std::string ranges;
    std::string bitmap;
};

} // namespace tolm::writers
