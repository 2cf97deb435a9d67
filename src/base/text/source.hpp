#pragma once

#include "base/io/read_only_file.hpp"

#include <boost/filesystem/path.hpp>
#include <cstring>
#include <string>
#include <string_view>

namespace tolm::text {

// The text of one file (from its position when read), handed out byte by byte
// or scanned in place. A zero byte reads as the end of the text.
class source {
public:
    explicit source(std::string const& text);
    // Takes the text over without copying it.
    explicit source(std::string&& text);
    source(boost::filesystem::path filename, io::read_only_file& file);

    source(source const&) = delete;
    source& operator=(source const&) = delete;

    char get_next() { return read_position < buffer.size() ? buffer[read_position++] : '\0'; }

    // The text from the read position up to its end or its first zero byte,
    // for a reader that scans it in place. A zero byte always follows it, so
    // a scan may look one byte past any character of the text.
    std::string_view get_rest() const {
        char const* const first = buffer.data() + read_position;
        std::size_t const left = buffer.size() - read_position;
        void const* const zero = std::memchr(first, '\0', left);
        return {first,
                zero != nullptr ? static_cast<std::size_t>(static_cast<char const*>(zero) - first) : left};
    }

    boost::filesystem::path const filename;

private:
    std::string buffer;
    std::size_t read_position = 0;
};

} // namespace tolm::text
