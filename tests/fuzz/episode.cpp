// Parses arbitrary bytes as an episode file and looks up every entry it kept.
#include "game/content/vfs/episode/episode.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/exception.hpp"
#include "base/io/memory_file.hpp"
#include "game/content/vfs/episode/exception.hpp"

#include <cstddef>
#include <cstdint>

using tolm::content::vfs::episode::episode;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::io::memory_file file;
    file.write(data, static_cast<unsigned int>(size));
    file.set_position(0);

    tolm::diagnostics::stored_report report;
    try {
        episode const e(file, report);
        for (auto const& entry : e.get_entries()) {
            // Every kept line number is indexed, to the first entry carrying it.
            if (e.get_entry(entry.line_number).line_number != entry.line_number) {
                __builtin_trap();
            }
        }
        try {
            e.get_entry(static_cast<int>(size) - 1000000);
        } catch (tolm::content::vfs::episode::line_does_not_exist_exception const&) {
        }
    } catch (tolm::exception const&) {
    }
    return 0;
}
