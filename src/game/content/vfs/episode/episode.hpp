#pragma once

#include "base/diagnostics/report.hpp"
#include "base/io/read_only_file.hpp"
#include "game/content/vfs/episode/entry.hpp"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolm::content::vfs::episode {

// A parsed "episode.jk": the episode's name and type and its sequence of
// entries.
class episode {
public:
    // Parses the file from its current position, reporting under the file
    // name "episode.jk". Throws file_corrupt_exception for a malformed entry,
    // and the tokenizer's exceptions for a malformed header or value.
    episode(io::read_only_file& file, diagnostics::report& report);

    std::string const& get_name() const { return name; }
    int get_type() const { return type; }
    std::vector<entry> const& get_entries() const { return entries; }
    // The first entry of that line number; throws
    // line_does_not_exist_exception when there is none.
    entry const& get_entry(int number) const;

private:
    std::unordered_map<int, std::size_t> line_index;
    std::vector<entry> entries;
    std::string name;
    int type = 0;
};

} // namespace tolm::content::vfs::episode
