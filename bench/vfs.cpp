// Mounting a container of 20,000 entries, and opening every entry once through
// the virtual file system.
#include "base/diagnostics/stored_report.hpp"
#include "game/content/vfs/virtual_file_system.hpp"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <boost/format.hpp>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr unsigned int entry_count = 20000;

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

std::string entry_name(unsigned int i) {
    return (boost::format("MAT\\TEX%05d.MAT") % i).str();
}

// The data folders, with one generated container in the resource folder.
class data_folders {
public:
    data_folders() : root(fs::temp_directory_path() / fs::unique_path("tolm-bench-vfs-%%%%-%%%%")) {
        fs::create_directories(root / "restricted");
        fs::create_directories(root / "resource");
        fs::create_directories(root / "episode");

        std::string const data = "sixteen bytes...";
        std::string gob = "GOB ";
        put_u32(gob, 16);
        put_u32(gob, 0);
        put_u32(gob, entry_count);
        std::uint32_t offset = 16 + 136 * entry_count;
        for (unsigned int i = 0; i < entry_count; ++i) {
            put_u32(gob, offset);
            put_u32(gob, static_cast<std::uint32_t>(data.size()));
            std::string name = entry_name(i);
            name.resize(128, '\0');
            gob += name;
            offset += static_cast<std::uint32_t>(data.size());
        }
        for (unsigned int i = 0; i < entry_count; ++i) {
            gob += data;
        }
        std::ofstream((root / "resource" / "generated.gob").string(), std::ios::binary) << gob;
    }

    ~data_folders() {
        boost::system::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path const root;
};

data_folders const& folders() {
    static data_folders const instance;
    return instance;
}

void mount_20000_entries(benchmark::State& state) {
    auto const& data = folders();
    for (auto _ : state) {
        tolm::diagnostics::stored_report report;
        tolm::content::vfs::virtual_file_system vfs(data.root / "restricted", data.root / "resource",
                                                    data.root / "episode", report);
        benchmark::DoNotOptimize(vfs.episodes.size());
    }
}

void open_every_entry(benchmark::State& state) {
    auto const& data = folders();
    tolm::diagnostics::stored_report report;
    tolm::content::vfs::virtual_file_system vfs(data.root / "restricted", data.root / "resource",
                                                data.root / "episode", report);
    std::vector<std::string> names;
    for (unsigned int i = 0; i < entry_count; ++i) {
        names.push_back(entry_name(i));
    }
    for (auto _ : state) {
        for (auto const& name : names) {
            auto file = vfs.open(name);
            benchmark::DoNotOptimize(file->size());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}

} // namespace

BENCHMARK(mount_20000_entries)->Unit(benchmark::kMillisecond);
BENCHMARK(open_every_entry)->Unit(benchmark::kMillisecond);
