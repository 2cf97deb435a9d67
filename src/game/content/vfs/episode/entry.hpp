#pragma once

#include "game/content/vfs/episode/entry_type.hpp"

#include <array>
#include <boost/filesystem/path.hpp>

namespace tolm::content::vfs::episode {

// One line of an episode's sequence, its numbers kept as read.
class entry {
public:
    int line_number;
    // The two numbers between the colon and the type word.
    std::array<int, 2> leading_values;
    entry_type type;
    boost::filesystem::path filename;
    // The four numbers after the file name.
    std::array<int, 4> trailing_values;

    entry(int line_number, int value1, int value2, entry_type type, boost::filesystem::path const& filename,
          int value3, int value4, int value5, int value6)
        : line_number(line_number), leading_values{value1, value2}, type(type),
          filename(filename), trailing_values{value3, value4, value5, value6} {}
};

} // namespace tolm::content::vfs::episode
