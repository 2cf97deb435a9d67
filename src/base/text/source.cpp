#include "base/text/source.hpp"

namespace tolm::text {

source::source(std::string const& text) : filename("internal buffer"), buffer(text) {}

source::source(std::string&& text) : filename("internal buffer"), buffer(std::move(text)) {}

source::source(boost::filesystem::path filename, io::read_only_file& file) : filename(std::move(filename)) {
    // The text is the rest of the file from its current position.
    unsigned int const size = file.size();
    unsigned int const position = file.position();
    buffer.resize(size > position ? size - position : 0);
    if (!buffer.empty()) {
        file.read(buffer.data(), static_cast<unsigned int>(buffer.size()));
    }
}

} // namespace tolm::text
