#include "base/text/source.hpp"

namespace tolm::text {

source::source(std::string const& text) : filename("internal buffer"), buffer(text.begin(), text.end()) {}

source::source(boost::filesystem::path filename, io::read_only_file& file) : filename(std::move(filename)) {
    buffer.resize(file.size());
    if (!buffer.empty()) {
        file.read(buffer.data(), static_cast<unsigned int>(buffer.size()));
    }
}

} // namespace tolm::text
