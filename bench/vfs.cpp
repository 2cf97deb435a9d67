// Mounting a container of 20,000 entries, and opening every entry once through
// the virtual file system.
#include "base/diagnostics/stored_report.hpp"
#include "game/content/vfs/virtual_file_system.hpp"
#include "writers/gob_writer.hpp"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <boost/format.hpp>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr unsigned int entry_count = 20000;

std::string entry_name(unsigned int i) {
    // The number is padded to five digits, so 7 gives MAT\TEX00007.MAT, and the names up to 19999
    // are distinct and equally long.
    return (boost::format("MAT\\TEX%05d.MAT") % i).str();
}

// The data folders, with one generated container in the resource folder.
class data_folders {
public:
    // Each percent sign becomes a random hexadecimal digit, so runs at the same time do not share
    // a folder.
    data_folders() : root(fs::temp_directory_path() / fs::unique_path("tolm-bench-vfs-%%%%-%%%%")) {
        fs::create_directories(root / "restricted");
        fs::create_directories(root / "resource");
        fs::create_directories(root / "episode");

        tolm::writers::gob_writer gob;
        for (unsigned int i = 0; i < entry_count; ++i) {
            gob.add(entry_name(i), "sixteen bytes...");
        }
        // The resource folder has to exist by now, as the container is written straight into it.
        gob.write(root / "resource" / "generated.gob");
    }

    ~data_folders() {
        boost::system::error_code ignored;
        // With an error code, a failed removal is reported there instead of thrown, which would
        // end the program from a destructor.
        fs::remove_all(root, ignored);
    }

    fs::path const root;
};

data_folders const& folders() {
    // Built on the first call and shared by both benchmarks, then removed from disk when the
    // program exits normally.
    static data_folders const instance;
    return instance;
}

void mount_20000_entries(benchmark::State& state) {
    auto const& data = folders();
    for (auto _ : state) {
        tolm::diagnostics::stored_report report;
        // Constructed anew in each iteration, so every pass pays for the whole mount, and for
        // tearing it down again.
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
    // The names are formatted before the loop, which keeps that cost out of the measured time.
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
    // Each iteration opens 20,000 names, so 3 iterations count as 60,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}

} // namespace

BENCHMARK(mount_20000_entries)->Unit(benchmark::kMillisecond);
BENCHMARK(open_every_entry)->Unit(benchmark::kMillisecond);
