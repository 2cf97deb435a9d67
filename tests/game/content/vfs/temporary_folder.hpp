#pragma once

#include "base/io/read_only_file.hpp"

#include <boost/filesystem.hpp>
#include <fstream>
#include <string>

namespace tolm::test {

// A folder under the system's temporary directory, removed with its contents
// when the object goes.
class temporary_folder {
public:
    temporary_folder()
        : path(boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("tolm-vfs-%%%%-%%%%-%%%%")) {
        boost::filesystem::create_directories(path);
    }

    ~temporary_folder() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(path, ignored);
    }

    temporary_folder(temporary_folder const&) = delete;
    temporary_folder& operator=(temporary_folder const&) = delete;

    // Writes a file at a path relative to the folder, creating its folders.
    boost::filesystem::path write(boost::filesystem::path const& relative,
                                  std::string const& contents) const {
        boost::filesystem::path const full = path / relative;
        boost::filesystem::create_directories(full.parent_path());
        std::ofstream(full.string(), std::ios::binary) << contents;
        return full;
    }

    boost::filesystem::path const path;
};

// The rest of a file, from its position to its end.
inline std::string read_rest(io::read_only_file& file) {
    std::string text(file.size() - file.position(), '\0');
    if (!text.empty()) {
        file.read(text.data(), static_cast<unsigned int>(text.size()));
    }
    return text;
}

} // namespace tolm::test
