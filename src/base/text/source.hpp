#pragma once

#include "base/io/read_only_file.hpp"

#include <boost/filesystem/path.hpp>
#include <string>
#include <vector>

namespace tolm::text {

// The text of one file (from its position when read), handed out byte by byte. A zero byte reads as
// the end of the text.
class source {
public:
    explicit source(std::string const& text);
    source(boost::filesystem::path filename, io::read_only_file& file);

    source(source const&) = delete;
    source& operator=(source const&) = delete;

    char get_next() { return read_position < buffer.size() ? buffer[read_position++] : '\0'; }

    boost::filesystem::path const filename;

private:
    std::vector<char> buffer;
    std::size_t read_position = 0;
};

} // namespace tolm::text
