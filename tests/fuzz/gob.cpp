// Mounts arbitrary bytes as a GOB container, directly and through the virtual
// file system, and reads, seeks and re-reads every entry.
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/exception.hpp"
#include "base/io/native_file.hpp"
#include "game/content/vfs/gob/gob_container.hpp"
#include "game/content/vfs/virtual_file_system.hpp"

#include <boost/filesystem.hpp>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;
using namespace tolm::content::vfs;

namespace {

// A data folder of this process, removed at exit.
struct work_folder_holder {
    work_folder_holder() : path(fs::temp_directory_path() / ("tolm-fuzz-gob-" + std::to_string(::getpid()))) {
        fs::create_directories(path / "episode");
    }
    ~work_folder_holder() {
        boost::system::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path const path;
};

fs::path const& work_folder() {
    static work_folder_holder const folder;
    return folder.path;
}

// Reads a whole entry in steps, checking that nothing past the entry is handed
// out and that refused operations keep the position. An entry that lies
// outside the container file may fail to read; the position then stays.
void exercise(tolm::io::read_only_file& file, std::uint8_t pattern) {
    unsigned int const size = file.size();
    std::vector<char> buffer(64);
    unsigned int const step = 1U + pattern % 63U;
    while (file.position() < size) {
        unsigned int const here = file.position();
        unsigned int const length = std::min(step, size - here);
        try {
            file.read(buffer.data(), length);
        } catch (tolm::io::file_read_exception const&) {
            if (file.position() != here) {
                __builtin_trap();
            }
            throw;
        }
        if (file.position() != here + length) {
            __builtin_trap();
        }
    }
    if (!file.at_end()) {
        __builtin_trap();
    }
    try {
        file.read(buffer.data(), 1);
        __builtin_trap();
    } catch (tolm::io::file_read_exception const&) {
    }
    try {
        file.seek(1);
        __builtin_trap();
    } catch (tolm::io::file_seek_exception const&) {
    }
    file.set_position(size / 2);
    file.seek(-static_cast<int>(size / 2));
    if (file.position() != 0) {
        __builtin_trap();
    }
}

std::uint32_t u32_at(std::uint8_t const* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Whether directory record i places its entry inside the file's bytes.
bool inside_file(std::uint8_t const* data, std::size_t size, unsigned int i) {
    std::uint8_t const* const record = data + 16 + std::size_t{136} * i;
    return std::uint64_t{u32_at(record)} + u32_at(record + 4) <= size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // The episode folder's loose files are never opened, so every name below
    // reaches a container entry or nothing.
    fs::path const path = work_folder() / "episode" / "fuzz.gob";
    {
        std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    std::uint8_t const pattern = size > 0 ? data[size - 1] : 0;

    std::vector<std::string> names;
    std::unique_ptr<gob::gob_container> container;
    try {
        tolm::io::native_file file(path);
        container = std::make_unique<gob::gob_container>(path, file);
    } catch (tolm::exception const&) {
    }
    // Every entry inside the file reads whole; only those outside it may fail.
    for (unsigned int i = 0; container && i < container->file_count(); ++i) {
        auto const& entry = container->get_virtual_file(i);
        names.push_back(entry.get_filename().string());
        try {
            auto opened = entry.open();
            exercise(*opened, pattern);
        } catch (tolm::io::io_exception const&) {
            if (inside_file(data, size, i)) {
                __builtin_trap();
            }
        }
    }

    tolm::diagnostics::stored_report report;
    virtual_file_system vfs(work_folder() / "restricted", work_folder() / "resource",
                            work_folder() / "episode", report);
    if (!vfs.episodes.empty()) {
        vfs.current_episode = vfs.episodes.front().get();
        (void)vfs.current_episode->get_episode().get_name();
    }
    for (auto const& name : names) {
        try {
            auto opened = vfs.open(name);
            exercise(*opened, pattern);
        } catch (tolm::io::file_not_found_exception const&) {
            // Names with ".." or a root are refused.
        } catch (tolm::io::file_open_exception const&) {
            // An entry outside the file, as above.
        } catch (tolm::io::file_read_exception const&) {
        }
    }
    return 0;
}
